#include "app/discovery/nearby/NearByUnknowRegionView.h"

#include "app/discovery/cloud/CloudKeys.h"
#include "app/kit/ControlsUtil.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/ImageView.h"

namespace tavo {

using namespace platform;

std::shared_ptr<NearByUnknowRegionView> NearByUnknowRegionView::initWithFrame(const Rect& frame) {
    auto panel = make<NearByUnknowRegionView>();
    panel->setFrame(frame);
    panel->setBackgroundColor(Color::whiteColor());
    auto picture = make<ImageView>(imageNamed("closestory_ic_searchfails.png"));
    picture->setFrame({108, 45, 103, 103});
    panel->addSubview(picture);
    struct Line {
        const char* text;
        Rect frame;
    };
    for (const Line& line :
         {Line{cloud::kRegionFailedLine1, {100, 168, 122, 16}}, Line{cloud::kRegionFailedLine2, {107, 189, 107, 16}},
          // Its eleven characters take 165 points in the 15-point font: 150 would cut the
          // closing quote off, so it is 170 wide, centred as the lines above.
          Line{cloud::kRegionFailedLine3, {75, 209, 170, 16}}}) {
        panel->addSubview(ControlsUtil::labelWithFrame(line.frame, line.text, Color::white(183 / 255.0),
                                                       Font::systemFont(15), Color::clear()));
    }
    return panel;
}

}  // namespace tavo
