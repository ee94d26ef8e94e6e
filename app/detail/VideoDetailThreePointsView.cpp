/*
 * Binds the three dot outlets, loads the view from its interface file, and repaints the dots so
 * that the chosen one has the present image and the others the normal one.
 */
#include "app/detail/VideoDetailThreePointsView.h"

#include "platform/graphics/BundleImages.h"
#include "platform/ui/InterfaceLoader.h"

namespace tavo {

using namespace platform;

VideoDetailThreePointsView::VideoDetailThreePointsView() {
    outlets_.bind("point1ImageView", point1ImageView_);
    outlets_.bind("point2ImageView", point2ImageView_);
    outlets_.bind("point3ImageView", point3ImageView_);
}

std::shared_ptr<VideoDetailThreePointsView> VideoDetailThreePointsView::load() {
    auto objects = InterfaceLoader::load("VideoDetailThreePointsView", nullptr);
    if (!objects || objects->empty()) return nullptr;
    return std::dynamic_pointer_cast<VideoDetailThreePointsView>(objects->back());
}

void VideoDetailThreePointsView::changeToPointTag(int tag) {
    if (tag < 0 || tag > 2) return;
    selected_ = tag;
    const std::shared_ptr<ImageView>* points[] = {&point1ImageView_, &point2ImageView_, &point3ImageView_};
    for (int i = 0; i < 3; ++i) {
        // A dot that the interface file did not supply is skipped, so an object made without the
        // file still records the selected tag.
        if (*points[i]) {
            (*points[i])
                ->setImage(
                    imageNamed(i == tag ? "closestory_ic_tab_packup_present" : "closestory_ic_tab_packup_normal"));
        }
    }
}

}  // namespace tavo
