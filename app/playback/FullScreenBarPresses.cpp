#include "app/playback/FullScreenBarPresses.h"

#include "app/player/VQFullScreenActionManager.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace tavo {
namespace {

// Hears every finger that comes down on its view and never recognises: it neither fails
// the bar's other recognisers nor takes a touch from a control.
class BarTouches : public platform::GestureRecognizer {
    TAVO_OBJECT(BarTouches, platform::GestureRecognizer)
protected:
    void touchesBegan(const platform::TouchSet&, const platform::Event&) override {
        auto board = VQFullScreenActionManager::sharedInstance();
        // The overlay's copy of the top bar takes touches while the bars are hidden, which
        // must not count them as shown: the next tap on the picture would hide them again.
        if (board->isShowing()) board->setIsShowing(true);
    }
};

}  // namespace

void FullScreenBarPresses::keepBarsUp(platform::View& bar) { bar.addGestureRecognizer(platform::make<BarTouches>()); }

}  // namespace tavo
