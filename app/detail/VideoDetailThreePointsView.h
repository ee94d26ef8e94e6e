#pragma once
// The three page dots that take the tab strip's place while it is slid away; the dot of the
// current page is the present one.

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOwner.h"

namespace tavo {

class VideoDetailThreePointsView : public platform::View, public platform::InterfaceOwner {
    TAVO_OBJECT(VideoDetailThreePointsView, platform::View)
public:
    VideoDetailThreePointsView();
    // From the interface file "VideoDetailThreePointsView" (its last top-level object);
    // null when it cannot be read.
    static std::shared_ptr<VideoDetailThreePointsView> load();

    // 0, 1 or 2 chooses that dot; other values change nothing.
    void changeToPointTag(int tag);
    void firstPointSelect() { changeToPointTag(0); }
    // Kept for callers to come; nothing in the app calls these yet.
    void secondPointSelect() { changeToPointTag(1); }
    void thirdPointSelect() { changeToPointTag(2); }
    int selectedPoint() const { return selected_; }

    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override {
        return outlets_.set(name, view);
    }
    platform::InterfaceAction actionNamed(std::string_view name) override { return outlets_.action(name); }
    void awakeFromInterface() override { firstPointSelect(); }

private:
    platform::OutletTable outlets_;
    std::shared_ptr<platform::ImageView> point1ImageView_;  // outlets, owned through the tree
    std::shared_ptr<platform::ImageView> point2ImageView_;
    std::shared_ptr<platform::ImageView> point3ImageView_;
    int selected_ = 0;
};

}  // namespace tavo
