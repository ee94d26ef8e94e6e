// The pre-roll ad's two badges as both players lay them out from their interface files:
// the count-down's digits on their dark pill and the details button's "了解详情" on its
// pill, each text whole inside its pill and each pill on the ad's picture. The site's ads
// fill the embedded player (16:9), so the tall phone's full screen shows them whole, while
// the short phone's 480 × 320 one shows them aspect-fit between black bars: a pill over a
// bar is lost in the black, and its text hangs on nothing.

#include <algorithm>
#include <sstream>
#include <string>

#include "app/playback/AdCountdown.h"
#include "app/playback/VQFullScreenViewController.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Layer.h"
#include "tests/app/playback/VideoPageTestWorld.h"

namespace tavo::testing {
namespace {

using platform::Rect;
using platform::Size;

std::string describe(const Rect& rect) {
    std::ostringstream text;
    text << rect.x() << ", " << rect.y() << ", " << rect.width() << " × " << rect.height();
    return text.str();
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

// A text of `size` centred in `box` (as a centred label and a button's title draw it), in
// the player's points.
Rect centred(Size size, const platform::View& box, const platform::View& player) {
    const Rect bounds = box.convertRectToView(box.bounds(), &player);
    return {bounds.midX() - size.width / 2, bounds.midY() - size.height / 2, size.width, size.height};
}

class AdBadgesTest : public VideoPageTest {
protected:
    // Every badge of the player whose root view is `player`, checked against its pills.
    void checkBadges(const platform::View& player, const std::shared_ptr<platform::Label>& countdown,
                     const std::shared_ptr<platform::ImageView>& backdrop,
                     const std::shared_ptr<platform::Button>& details) {
        ASSERT_TRUE(countdown && backdrop && details);
        const Rect picture = platform::Layer::contentsRect(Size{PlayerContainer::kWidth, PlayerContainer::kHeight},
                                                           player.bounds(), platform::ContentsGravity::ResizeAspect);

        // The count-down's widest two digits.
        Size digits;
        for (int seconds = 0; seconds < 100; ++seconds) {
            Size size = platform::TextLayout::measure(AdCountdown::text(seconds), countdown->font());
            digits = {std::max(digits.width, size.width), std::max(digits.height, size.height)};
        }
        EXPECT_LE(digits.width, countdown->bounds().width()) << "the digits fit their label";
        const Rect countdownPill = backdrop->convertRectToView(backdrop->bounds(), &player);
        const Rect digitsDrawn = centred(digits, *countdown, player);
        EXPECT_TRUE(inside(digitsDrawn, countdownPill))
            << "digits at " << describe(digitsDrawn) << ", pill at " << describe(countdownPill);
        EXPECT_TRUE(inside(countdownPill, picture))
            << "count-down pill at " << describe(countdownPill) << ", picture at " << describe(picture);

        // The details button's title, on the button's own background or on the backdrop.
        details->layoutIfNeeded();
        const Size title = platform::TextLayout::measure(details->currentTitle(), details->font());
        EXPECT_EQ(details->currentTitle(), "了解详情");
        EXPECT_LE(title.width, details->titleLabel()->frame().width()) << "the title is not cut";
        const platform::View& detailsPillView =
            details->currentBackgroundImage() ? static_cast<const platform::View&>(*details) : *backdrop;
        const Rect detailsPill = detailsPillView.convertRectToView(detailsPillView.bounds(), &player);
        const Rect titleDrawn = centred(title, *details, player);
        EXPECT_TRUE(inside(titleDrawn, detailsPill))
            << "了解详情 at " << describe(titleDrawn) << ", pill at " << describe(detailsPill);
        EXPECT_TRUE(inside(detailsPill, picture))
            << "details pill at " << describe(detailsPill) << ", picture at " << describe(picture);
    }
};

TEST_F(AdBadgesTest, TheEmbeddedPlayersBadgesFitTheirPillsOnThePicture) {
    auto player = showPlayer();
    ASSERT_TRUE(player);
    checkBadges(*player, player->adDurationLabel(), player->adImageBgImageView(), player->adDetailButton());
}

TEST_F(AdBadgesTest, TheFullScreenPlayersBadgesFitTheirPillsOnThePicture) {
    for (double screenHeight : {480.0, 568.0}) {
        SCOPED_TRACE(screenHeight);
        platform::Screen::setHeight(screenHeight);
        auto player = platform::make<VQFullScreenViewController>();
        ASSERT_TRUE(player->view());
        ASSERT_EQ(player->view()->bounds().width(), screenHeight);
        checkBadges(*player->view(), player->adDurationLabel(), player->adImageBgImageView(), player->adDetailButton());
    }
}

}  // namespace
}  // namespace tavo::testing
