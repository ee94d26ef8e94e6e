/*
 * Connects the interface file's outlets and button actions to members and to a weakly held
 * delegate. The names are registered in the constructor, so they are in place when the loader asks
 * for them through setOutlet and actionNamed.
 */
#include "app/playback/VideoDetailVCToolBar.h"

#include "platform/ui/InterfaceLoader.h"

namespace tavo {

using namespace platform;

VideoDetailVCToolBar::VideoDetailVCToolBar() {
    outlets_.bind("backButton", backButton_);
    outlets_.bind("downloadButton", downloadButton_);
    outlets_.bind("shareButton", shareButton_);
    outlets_.bind("commentButton", commentButton_);
    using Click = void (videoDetailVCToolBarDelegate::*)(Button*);
    auto bind = [this](const char* name, Click click) {
        outlets_.bindAction(name, [this, click](View* sender) {
            // The delegate is looked up at the tap, so a tap after it has gone does nothing. The
            // locked pointer keeps it alive during the call, which may close the page.
            if (auto d = delegate()) (d.get()->*click)(dynamic_cast<Button*>(sender));
        });
    };
    bind("clickBackButton:", &videoDetailVCToolBarDelegate::didClickToolBarBackButton);
    bind("clickDownloadButton:", &videoDetailVCToolBarDelegate::didClickToolBarDownloadButton);
    bind("clickShareButton:", &videoDetailVCToolBarDelegate::didClickToolBarShareButton);
    bind("clickCommentButton:", &videoDetailVCToolBarDelegate::didClickToolBarCommentButton);
}

std::shared_ptr<VideoDetailVCToolBar> VideoDetailVCToolBar::sharedToolBarView() {
    auto objects = InterfaceLoader::load("VideoDetailVCToolBar", nullptr);
    if (!objects || objects->empty()) return nullptr;
    // The bar has to be the first top-level object; another type there gives null, as an empty
    // file does.
    auto bar = std::dynamic_pointer_cast<VideoDetailVCToolBar>(objects->front());
    if (!bar) return nullptr;
    for (const auto& button : {bar->downloadButton_, bar->shareButton_, bar->commentButton_})
        if (button) button->setExclusiveTouch(true);
    return bar;
}

void VideoDetailVCToolBar::setButtonsUsable(bool usable) {
    for (const auto& button : {downloadButton_, shareButton_, commentButton_})
        if (button) button->setUserInteractionEnabled(usable);
}

}  // namespace tavo
