/*
 * Builds the whole screen once, in the constructor, from back to front: backdrop, logo, replay
 * button. It is added to the host hidden, and from then on only its visibility changes.
 */
#include "app/playback/PlayerEndScreen.h"

#include "app/services/Tools.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace tavo {

using namespace platform;

PlayerEndScreen::PlayerEndScreen(View& host, std::function<void()> replay) {
    view_ = make<View>(Rect{0, 0, 320, 180});
    view_->setBackgroundColor(Color::clear());
    bool seven = Tools::isSystemVersionAtLeast7();
    // From system 7 on the backdrop starts 20 points higher and is 20 taller, so its lower edge
    // stays at 180.
    auto backdrop = make<ImageView>(seven ? Rect{0, -20, 320, 200} : Rect{0, 0, 320, 180});
    backdrop->setImage(imageNamed(seven ? "buffer_bg_smalliOS7" : "buffer_bg_small"));
    view_->addSubview(backdrop);
    auto logo = make<ImageView>(Rect{118, 70, 84, 29});
    logo->setImage(imageNamed("buffer_logo"));
    view_->addSubview(logo);
    auto button = make<Button>(Rect{114, 46, 92, 87});
    button->setBackgroundImage(imageNamed("btn_replay_normal.png"), ControlStateNormal);
    button->setBackgroundImage(imageNamed("btn_replay_pressed.png"), ControlStateHighlighted);
    button->addTarget(
        &host, [replay = std::move(replay)](Control&) { replay(); }, ControlEventTouchUpInside);
    // Added last, so it lies over the logo, whose area it covers, and takes the touches there.
    view_->addSubview(button);
    host.addSubview(view_);
    view_->setHidden(true);
}

}  // namespace tavo
