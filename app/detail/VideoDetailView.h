#pragma once
// Interim form until the detail area lands: the area under the embedded player with the
// playing video's title and introduction, and the events its page registers for.

#include <functional>
#include <map>
#include <memory>

#include "platform/foundation/Value.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/Label.h"

namespace tavo {

class VideoDetailView : public platform::View {
    TAVO_OBJECT(VideoDetailView, platform::View)
public:
    // 1 leave the page, 2 refresh (argument: nil), 4 rotation lock (argument: a bool, NO
    // locks the page to portrait).
    enum Event { kLeave = 1, kRefresh = 2, kRotationLock = 4 };
    using Action = std::function<void(const platform::Value& argument)>;

    // A new area on every call.
    static std::shared_ptr<VideoDetailView> sharedVideoDetailView();

    void layoutSubviewsWithFrame(const platform::Rect& frame);
    // Other event values are ignored.
    void addTarget(const void* target, Action action, int event);
    void sendEvent(int event, const platform::Value& argument = {});
    void viewWillAppear() { reloadDataWithPlayingVideo(); }
    void viewWillDisappear() {}
    void willRotateToInterfaceOrientation(platform::InterfaceOrientation) {}
    void reloadDataWithPlayingVideo();
    void gotoCommentViewAndShowInputField() {}

protected:
    void assembleSubviews() override;

private:
    std::map<int, Action> actions_;
    std::shared_ptr<platform::Label> titleLabel_;  // owned subviews
    std::shared_ptr<platform::Label> introLabel_;
};

}  // namespace tavo
