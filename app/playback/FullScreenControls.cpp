/*
 * Gives each button its action through one local helper that takes a button and a member function
 * of the player. A touch-up inside locks the weak pointer and calls the member with the button as
 * sender. The player's views must exist by then, as they are dereferenced without a test. The
 * quality picker reports its closing through a callback instead, which leads to
 * refreshPauseMark().
 */
#include "app/playback/FullScreenControls.h"

#include "app/playback/VQFullScreenBottomView.h"
#include "app/playback/VQFullScreenLoadingView.h"
#include "app/playback/VQFullScreenQualityView.h"
#include "app/playback/VQFullScreenRightPanelView.h"
#include "app/playback/VQFullScreenRightView.h"
#include "app/playback/VQFullScreenTopView.h"
#include "app/playback/VQFullScreenViewController.h"

namespace tavo {

void FullScreenControls::wire(const std::shared_ptr<VQFullScreenViewController>& screen) {
    std::weak_ptr<VQFullScreenViewController> player = screen;
    auto wire = [player](const std::shared_ptr<platform::Button>& button,
                         void (VQFullScreenViewController::*action)(platform::View*)) {
        button->addTarget(
            button.get(),
            [player, action](platform::Control& sender) {
                // The locked pointer keeps the player alive until the action returns, even if the
                // action drops its last other owner.
                if (auto self = player.lock()) ((*self).*action)(&sender);
            },
            platform::ControlEventTouchUpInside);
    };
    auto& loading = *screen->fullScreenLoadingView();
    wire(screen->fullScreenTopView()->backButton(), &VQFullScreenViewController::backToLastVC);
    // The loading view has a top bar of its own, whose back button needs the same action.
    wire(loading.fullScreenTopView()->backButton(), &VQFullScreenViewController::backToLastVC);
    wire(loading.replayButton(), &VQFullScreenViewController::replayAction);
    wire(screen->fullScreenBottomView()->qualityButton(), &VQFullScreenViewController::showQualityView);
    wire(screen->fullScreenRightView()->detailButton(), &VQFullScreenViewController::detailViewAction);
    wire(screen->fullScreenRightView()->relatedVideoButton(), &VQFullScreenViewController::relatedViewAction);
    wire(screen->fullScreenRightPanelView()->closeControl(), &VQFullScreenViewController::hiddenRightPanelAction);
    screen->fullScreenQualityView()->setOnClose([player] {
        if (auto self = player.lock()) self->refreshPauseMark();
    });
}

}  // namespace tavo
