/*
 * Builds the tip from fixed pieces: a background picture, a label and a close button that takes
 * the whole view off its parent.
 */
#include "app/discovery/nearby/NearByFirstInTipView.h"

#include "app/discovery/cloud/CloudKeys.h"
#include "app/kit/ControlsUtil.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/ImageView.h"

namespace tavo {

using namespace platform;

std::shared_ptr<NearByFirstInTipView> NearByFirstInTipView::initWithFrame(const Rect& frame) {
    auto tip = make<NearByFirstInTipView>();
    tip->setFrame(frame);
    // The page finds the tip again by this tag, to remove it or to avoid adding a second one.
    tip->setTag(kTag);
    auto background = make<ImageView>(imageNamed("closestory_bg_tips.png"));
    background->setFrame(tip->bounds());
    tip->addSubview(background);
    tip->addSubview(ControlsUtil::labelWithFrame({10, 5, 60, 19}, cloud::kRecordTip, Color::whiteColor(),
                                                 Font::systemFont(12), Color::clear()));
    // The button sits inside the tip, so its handler holds the tip weakly; a strong hold would be
    // a cycle and keep it alive.
    tip->addSubview(ControlsUtil::buttonWithFrame({72, 4, 20, 20}, imageNamed("closestory_tips_close.png"), nullptr,
                                                  tip.get(),
                                                  [weak = std::weak_ptr<NearByFirstInTipView>(tip)](Control&) {
                                                      if (auto shown = weak.lock()) shown->removeFromSuperview();
                                                  }));
    return tip;
}

}  // namespace tavo
