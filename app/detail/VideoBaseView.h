#pragma once
// The base of the detail pages (related, information, comments): a status overlay, a
// request object, the role of the shared play list's delegate, and the way up to the
// detail area. A page finds its area as its grandparent view at the moment it reports, so
// the same page classes work in the full-screen player's side panel, where the reports go
// nowhere (a change of the playing video is posted as a notification there instead).
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/detail/VideoBaseViewDelegate.h"
#include "app/kit/VQStatusView.h"
#include "app/player/PlayListManagerDelegate.h"
#include "app/services/ProtocolTools.h"
#include "platform/ui/InterfaceOrientation.h"

namespace tavo {

class Video;
class VideoDetailView;

// Posted (no object) by a page in the full-screen panel when the playing video changed.
inline constexpr const char* kFullScreenPlayerVideoChange = "notificationFullScreenPlayerVideoChange";

class VideoBaseView : public platform::View, public ProtocolToolsDelegate, public PlayListManagerDelegate {
    TAVO_OBJECT(VideoBaseView, platform::View)
public:
    using View::View;
    ~VideoBaseView() override;

    virtual void layoutMySelfView();
    void initStausView();
    virtual void viewWillAppear() {}
    virtual void viewWillDisappear() {}
    virtual void willRotateToInterfaceOrientation(platform::InterfaceOrientation) {}
    void setNoContentViewHidden(bool hidden);
    void setNoNetworkViewHidden(bool hidden);
    void setLoadingViewHidden(bool hidden);
    virtual void noNetNeedRefreshData();
    virtual void noContentNeedRefreshData();
    void setVideoDetailVCRotateWithFlag(bool flag);
    virtual void reloadDataWithPlayingVideo();
    void initProtocols();
    void observePlayingVideoChange();
    void setCommentNumber(std::int32_t number);
    virtual void playWithVideo(const std::shared_ptr<Video>&) {}
    void dealScrollViewTranslation(platform::Point translation, platform::Point contentOffset);
    void contentViewEnoughStateDownGesture();
    // Whether the page's scrollable content is no taller than `height`; every page answers
    // for itself, the base has nothing to scroll.
    virtual bool isContentEnoughBig(double height) const {
        (void)height;
        return true;
    }

    void onPlayingVideoChanged() override;
    void onPlayListRequestSuccess() override;
    void onPlayListRequestFailed() override;

    // "剧集" while the play list is a series, else "相关视频".
    static std::string relatedTitleWithVideo(const std::shared_ptr<Video>& video = nullptr);

    const std::shared_ptr<ProtocolTools>& protocols() const { return protocols_; }
    const std::shared_ptr<VQStatusView>& statusView() const { return statusView_; }
    std::int32_t videoType() const { return videoType_; }
    void setVideoType(std::int32_t type) { videoType_ = type; }
    std::shared_ptr<VideoBaseViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VideoBaseViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The detail area holding the page, or null in the full-screen panel.
    std::shared_ptr<VideoDetailView> container() const;

protected:
    std::shared_ptr<ProtocolToolsDelegate> asProtocolDelegate() {
        return std::static_pointer_cast<ProtocolToolsDelegate>(sharedFromThis<VideoBaseView>());
    }
    bool grandparentIs(const char* className) const;

    std::shared_ptr<ProtocolTools> protocols_;
    std::shared_ptr<VQStatusView> statusView_;  // owned subview, made on the first lay-out
    std::int32_t videoType_ = 0;
    std::weak_ptr<VideoBaseViewDelegate> delegate_;
};

}  // namespace tavo
