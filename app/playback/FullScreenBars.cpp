/*
 * Moves the four bar views by their frames and switches their parts by hidden and enabled flags.
 * The two are separate: an ad hides the bars without moving them, so they come back where they
 * were. toggle() goes by the flag board, which show() updates and slide() alone does not. The
 * outlets registered by bind() must be filled before the other calls, which dereference them.
 */
#include "app/playback/FullScreenBars.h"

#include "app/playback/VQFullScreenBottomView.h"
#include "app/playback/VQFullScreenMetrics.h"
#include "app/playback/VQFullScreenRightView.h"
#include "app/playback/VQFullScreenTexts.h"
#include "app/playback/VQFullScreenTopView.h"
#include "app/playback/VQFullScreenVolume.h"
#include "app/player/VQFullScreenActionManager.h"

namespace tavo {

using namespace platform;

void FullScreenBars::bind(OutletTable& outlets) {
    outlets.bind("fullScreenTopView", top_);
    outlets.bind("fullScreenBottomView", bottom_);
    outlets.bind("fullScreenVolume", volume_);
    outlets.bind("fullScreenRightView", right_);
}

void FullScreenBars::prepare(bool localRecording, bool offline) {
    for (auto& button :
         {bottom_->praiseButton(), bottom_->favButton(), right_->detailButton(), right_->relatedVideoButton()})
        button->setExclusiveTouch(true);
    // Local recordings are tested first, so one that is also offline has its quality button hidden
    // instead of disabled.
    if (localRecording) {
        for (auto& button : {bottom_->qualityButton(), bottom_->praiseButton(), bottom_->favButton(),
                             top_->downloadButton(), top_->shareButton()})
            button->setHidden(true);
        right_->setHidden(true);
    } else if (offline) {
        bottom_->qualityButton()->setEnabled(false);
    }
}

void FullScreenBars::slide(bool in) {
    const double w = fullscreen::landscapeWidth();
    View::animate(kAnimation, 0, {AnimationCurve::EaseInOut, false}, [&] {
        const auto top = top_->frame().size;
        top_->setFrame({{0, in ? 0 : -top.height}, top});
        bottom_->setFrame({{0, in ? fullscreen::kBarsShownBottomY : fullscreen::kHeight}, bottom_->frame().size});
        volume_->setFrame({in ? 9.0 : -129.0, 94, 38, 120});
        auto column = right_->frame();
        // On a 500-point screen a 50-point column goes to x 450 when shown and to 500, just past
        // the edge, when not.
        right_->setFrame({in ? w - column.width() : w, column.y(), column.width(), column.height()});
    });
}

void FullScreenBars::show(bool shown) {
    slide(shown);
    VQFullScreenActionManager::sharedInstance()->setIsShowing(shown);
}

void FullScreenBars::toggle() { show(!VQFullScreenActionManager::sharedInstance()->isShowing()); }

void FullScreenBars::hideForAd(bool ad, bool localRecording) {
    for (auto view : std::initializer_list<std::shared_ptr<View>>{top_, bottom_, volume_}) view->setHidden(ad);
    // Without the second test, the end of an ad would bring the side buttons back for a local
    // recording.
    right_->setHidden(ad || localRecording);
}

}  // namespace tavo
