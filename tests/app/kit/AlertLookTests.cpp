/*
 * Checks the look that AlertLook::install() gives to dialogs and the jump notification that closes
 * the open ones. The fixture makes a key window on a 568-point-high screen; each test installs the
 * look, then reads it back from the static AlertView::appearance() or follows dialogs through the
 * static list of active alerts. Both outlive a test, so TearDown has to clear them before the base
 * world goes.
 */
#include <gtest/gtest.h>

#include "app/kit/AlertLook.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/app/kit/ShellTest.h"

namespace tavo {
namespace {
using platform::AlertView;
using platform::make;

class AlertLookTest : public testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        platform::Screen::setHeight(568);
        window_ = make<platform::Window>();
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        // The jump test ends with its last dialog still open, and without this it would stay in
        // the list that the next test counts.
        for (auto& alert : AlertView::activeAlerts()) alert->dismiss(false);
        // A default-made appearance wipes what install() wrote, so the look does not reach later
        // tests.
        AlertView::appearance() = platform::AlertAppearance{};
        window_->setHidden(true);
        window_.reset();
        ShellTest::TearDown();
    }
    static void postJump() { platform::NotificationCenter::defaultCenter().post(AlertLook::kRUzudadaJumpNotification); }

    std::shared_ptr<platform::Window> window_;
};

TEST_F(AlertLookTest, InstallGivesEveryDialogTheLook) {
    AlertLook::install();
    const auto& look = AlertView::appearance();
    EXPECT_EQ(look.contentInsets, (platform::EdgeInsets{27, 35, 33, 35}));
    ASSERT_TRUE(look.backgroundImage);
    EXPECT_FALSE(look.backgroundImage->isPlaceholder()) << "the picture is a resource of the build";
    EXPECT_EQ(look.backgroundImage->capInsets().left, 22);
    EXPECT_EQ(look.backgroundImage->capInsets().top, 22);
    ASSERT_TRUE(look.cancelButtonBackground);
    EXPECT_EQ(look.cancelButtonBackground->capInsets().left, 4);
    // Both highlighted backgrounds must be the same image object, so the placeholder check on the
    // next line covers the two.
    EXPECT_EQ(look.otherButtonHighlightedBackground, look.cancelButtonHighlightedBackground);
    EXPECT_FALSE(look.cancelButtonHighlightedBackground->isPlaceholder());

    const platform::Color grey = platform::Color::rgb255(92, 92, 92);
    struct Case {
        const platform::TextLook& text;
        double size;
    } texts[] = {{look.title, 18}, {look.message, 16}, {look.buttonTitle, 16}, {look.cancelButtonTitle, 16}};
    for (const auto& c : texts) {
        EXPECT_EQ(c.text.font, platform::Font::boldSystemFont(c.size));
        EXPECT_EQ(c.text.color, grey);
        EXPECT_EQ(c.text.shadowColor, grey);
        EXPECT_EQ(c.text.shadowOffset, (platform::Point{0, -1}));
    }
}

TEST_F(AlertLookTest, OpenDialogsCloseOnTheJumpWithoutRunningTheirBlocks) {
    AlertLook::install();
    // All three button blocks raise this one counter, so a zero at the end clears both dialogs at
    // once.
    int ran = 0;
    auto shown = make<AlertView>("温馨提示", "您确定要在2G/3G网络下播放吗？");
    shown->setCancelButtonTitle("确定", [&] { ++ran; });
    shown->addButtonWithTitle("取消", [&] { ++ran; });
    shown->show();
    auto waiting = make<AlertView>("提示", "第二个");
    waiting->setCancelButtonTitle("好", [&] { ++ran; });
    waiting->show();
    ASSERT_EQ(AlertView::activeAlerts().size(), 2u);
    advance(1);

    // Time is advanced before and after the post, so work that show() or the jump puts off gets
    // its turn before the checks.
    postJump();
    advance(1);
    EXPECT_TRUE(AlertView::activeAlerts().empty());
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_EQ(ran, 0);

    // A dialog made after the jump is not affected by it.
    auto later = make<AlertView>("提示", "之后");
    later->setCancelButtonTitle("好");
    later->show();
    advance(1);
    EXPECT_TRUE(later->isVisible());
}

}  // namespace
}  // namespace tavo
