/*
 * Lays the root view out at landscape size around the screen's centre, then rotates it by a
 * quarter turn whose sign comes from the stored direction.
 */
#include "app/playback/FullScreenTurn.h"

#include "app/playback/VQFullScreenTexts.h"
#include "app/services/StorageTools.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

void FullScreenTurn::apply(View& root, bool animated) {
    const auto landscape = Screen::landscapeSize();
    View::performWithoutAnimation([&] {
        // The old rotation is cleared first, so size and centre are set on an unturned view.
        root.setTransform(AffineTransform::identity());
        root.setBounds({0, 0, landscape.width, landscape.height});
        root.setCenter(Screen::bounds().center());
    });
    const auto direction = StorageTools::valueForKey(fullscreen::kDirectionKey);
    // A stored 4 turns by -1.5707964, every other value by +1.5707964.
    const double turn = direction.intValue() == 4 ? -kQuarter : kQuarter;
    if (!animated) {
        View::performWithoutAnimation([&] { root.setTransform(AffineTransform::rotation(turn)); });
        return;
    }
    View::animate(kAnimation, [&] { root.setTransform(AffineTransform::rotation(turn)); });
}

}  // namespace tavo
