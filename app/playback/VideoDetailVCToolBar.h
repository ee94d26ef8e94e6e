#pragma once
// The video page's 44-point tool bar: back, download, share and comment. While the player
// is not ready the last three are switched off; back always works.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/InterfaceOwner.h"

namespace tavo {

class videoDetailVCToolBarDelegate {
public:
    virtual ~videoDetailVCToolBarDelegate() = default;
    virtual void didClickToolBarBackButton(platform::Button* button) = 0;
    virtual void didClickToolBarDownloadButton(platform::Button* button) = 0;
    virtual void didClickToolBarShareButton(platform::Button* button) = 0;
    virtual void didClickToolBarCommentButton(platform::Button* button) = 0;
};

class VideoDetailVCToolBar : public platform::View, public platform::InterfaceOwner {
    TAVO_OBJECT(VideoDetailVCToolBar, platform::View)
public:
    VideoDetailVCToolBar();
    // A new bar from the interface file "VideoDetailVCToolBar" on every call; null when
    // the file cannot be read.
    static std::shared_ptr<VideoDetailVCToolBar> sharedToolBarView();

    std::shared_ptr<videoDetailVCToolBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<videoDetailVCToolBarDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::Button>& downloadButton() const { return downloadButton_; }
    const std::shared_ptr<platform::Button>& shareButton() const { return shareButton_; }
    const std::shared_ptr<platform::Button>& commentButton() const { return commentButton_; }
    const std::shared_ptr<platform::Button>& backButton() const { return backButton_; }

    void downloadButtonCanClick() { setButtonsUsable(true); }
    void downloadButtonCannotClick() { setButtonsUsable(false); }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override {
        return outlets_.set(name, view);
    }
    platform::InterfaceAction actionNamed(std::string_view name) override { return outlets_.action(name); }

private:
    void setButtonsUsable(bool usable);

    platform::OutletTable outlets_;
    std::weak_ptr<videoDetailVCToolBarDelegate> delegate_;
    std::shared_ptr<platform::Button> backButton_;  // outlets, owned through the tree
    std::shared_ptr<platform::Button> downloadButton_;
    std::shared_ptr<platform::Button> shareButton_;
    std::shared_ptr<platform::Button> commentButton_;
};

}  // namespace tavo
