#pragma once
// The overlay a list lays over itself for one of three exclusive states: loading (spinner
// and "内容加载中..."), no content (a picture and a text chosen by the class of the host,
// looked up by name at run time, a subclass counting as its class) and no network (a tap
// anywhere retries). The host is the status view's superview. Showing a state removes
// the other two; hiding through any state operation hides the view and removes every
// overlay. The upload guide is a fourth face, independent of the three.
//
// Retries never run inside the tap: noContentNeedRefreshData posts the host's block to a
// later turn of the main run loop.

#include <functional>
#include <memory>

#include "app/kit/VQLoadingView.h"
#include "platform/ui/Button.h"

namespace tavo {

// The list that shows the upload guide opens the camera from its button.
class VQUploadGuideTarget {
public:
    virtual ~VQUploadGuideTarget() = default;
    virtual void cameraDidClick(platform::Button& button) = 0;
};

class VQStatusView : public platform::View {
    TAVO_OBJECT(VQStatusView, platform::View)
public:
    VQStatusView() = default;
    ~VQStatusView() override;
    static std::shared_ptr<VQStatusView> statusViewWithFrame(const platform::Rect& frame);

    void setLoadingViewHidden(bool hidden);
    void setNoContentViewHidden(bool hidden);
    void setNoNetworkViewHidden(bool hidden);
    void noContentNeedRefreshData();
    void setGuideViewHide(bool hidden, std::weak_ptr<VQUploadGuideTarget> sender);
    void addGuideViewWhenHaveNoUploadingVideo(std::weak_ptr<VQUploadGuideTarget> sender);
    void releaseAllSubviews();

    // The centre content of each overlay, new on every call.
    std::shared_ptr<platform::View> defaultLoadingView();
    std::shared_ptr<platform::View> defaultNoContentView();
    std::shared_ptr<platform::View> defaultNoNetworkView();

    const std::function<void()>& touchEvent() const { return touchEvent_; }
    void setTouchEvent(std::function<void()> event) { touchEvent_ = std::move(event); }
    bool isSupportRelatedView() const { return isSupportRelatedView_; }
    void setIsSupportRelatedView(bool support) { isSupportRelatedView_ = support; }
    bool isToastLoading() const { return isToastLoading_; }
    void setIsToastLoading(bool toast) { isToastLoading_ = toast; }
    const std::shared_ptr<platform::View>& noContentView() const { return noContentView_; }
    const std::shared_ptr<platform::View>& loadingView() const { return loadingView_; }
    const std::shared_ptr<platform::View>& guideView() const { return guideView_; }
    const std::shared_ptr<VQLoadingView>& loadingV() const { return loadingV_; }

    // The no-content text for the status view's place in the tree.
    std::string noContentText() const;

private:
    enum class Overlay { Loading, NoContent, NoNetwork };
    std::shared_ptr<platform::View> container(Overlay overlay);
    void centre(platform::View& content, platform::View& container) const;
    std::shared_ptr<platform::Button> retryButton();
    bool hostIsCommentView() const;
    bool inFullScreenPanel() const;
    void dropLoadingOverlay();
    void dropNoContentOverlay();

    std::function<void()> touchEvent_;               // the host's retry; main thread
    std::shared_ptr<platform::View> noContentView_;  // owned; the no-content overlay now or last shown
    std::shared_ptr<platform::View> loadingView_;    // owned; the loading or no-network overlay
    std::shared_ptr<platform::View> guideView_;      // owned; made on first use
    std::shared_ptr<VQLoadingView> loadingV_;        // the spinner of the loading overlay
    bool isSupportRelatedView_ = false;
    bool isToastLoading_ = false;
};

}  // namespace tavo
