// The text footer: its thresholds, status lines and last-load line.

#include "app/kit/RefreshTableFooterViewCommon.h"
#include <filesystem>
#include <unistd.h>

#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/kit/ShellTestWorld.h"

namespace tavo::testing {
namespace {

using namespace platform;

// Takes the text footer through one whole load on a plain scroll view: the pull, the trigger, the
// inset held open and the finish that writes the last-load line. Host is the delegate on both
// sides. It passes scrolling and the end of a drag to the footer, and it receives the footer's
// trigger and its question about the last load date. The footer must be set before scrolling
// starts, because the callbacks use it without a check.
class Host : public ScrollViewDelegate, public RefreshTableCommonDelegate {
public:
    void scrollViewDidScroll(ScrollView& scrollView) override { footer->refreshScrollViewDidScroll(scrollView); }
    void scrollViewDidEndDragging(ScrollView& scrollView, bool) override {
        footer->refreshScrollViewDidEndDragging(scrollView);
    }
    void refreshTableDidTriggerRefresh(int position) override { triggers.push_back(position); }
    std::optional<Date> refreshTableDataSourceLastUpdated(View&) override { return lastLoad; }

    std::shared_ptr<RefreshTableFooterViewCommon> footer;
    std::vector<int> triggers;
    std::optional<Date> lastLoad;
};

// The footer writes its last-load line to the user defaults: a home of its own.
class TextFooterTests : public ShellTestWorld {
protected:
    void SetUp() override {
        ShellTestWorld::SetUp();
        // The process id keeps test runs going on side by side out of each other's defaults.
        home_ = std::filesystem::temp_directory_path() / ("tavo-shell-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home_);
        paths::setHome(home_);
    }
    void TearDown() override {
        ShellTestWorld::TearDown();
        std::filesystem::remove_all(home_);
    }
    std::filesystem::path home_;
};

TEST_F(TextFooterTests, PullingUpPastTheReachLoadsAndFinishingShowsTheLastLoad) {
    auto scroll = make<ScrollView>(Rect{0, 0, 320, 568});
    scroll->setContentSize({320, 300});
    // 300 points of content do not fill the 568-point view, which would not scroll by touch
    // without this.
    scroll->setAlwaysBounceVertical(true);
    auto host = std::make_shared<Host>();
    host->footer = RefreshTableFooterViewCommon::initWithFrame({0, 300, 320, 60});
    host->footer->setDelegate(host);
    scroll->setDelegate(host);
    scroll->addSubview(host->footer);
    window->addSubview(scroll);
    EXPECT_EQ(host->footer->statusLabel()->text(), "上拉加载数据...");

    Window::sendScreenTouch(1, TouchPhase::Began, {160, 400});
    Point finger{160, 400};
    // Past its end a scroll view moves less than the finger, so the loop watches the offset. The
    // content is short and rests at 0, which makes all 55 points count as pull.
    while (scroll->contentOffset().y < 55) {
        finger.y -= 0.5;
        clock->advance(1.0 / 600);
        Window::sendScreenTouch(1, TouchPhase::Moved, finger);
    }
    EXPECT_EQ(host->footer->state(), 0);
    EXPECT_EQ(host->footer->statusLabel()->text(), "松开即可加载...");
    // The same still hold as in release(), which cannot be used here because it belongs to the
    // list's own finger.
    clock->advance(0.2);
    Window::sendScreenTouch(1, TouchPhase::Moved, finger);
    Window::sendScreenTouch(1, TouchPhase::Ended, finger);
    // Exactly one trigger, carrying the footer's position value.
    EXPECT_EQ(host->triggers, std::vector<int>{2});
    EXPECT_EQ(host->footer->statusLabel()->text(), "正在加载数据...");
    RunLoop::main().advance(0.3);
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 60);

    // There was no date until now; the footer asks Host for it when loading finishes.
    host->lastLoad = Date{0};
    host->footer->refreshScrollViewDataSourceDidFinishedLoading(*scroll);
    EXPECT_EQ(host->footer->state(), 1);
    // A match at position 0 means the line starts with this text. The date after it is left open.
    EXPECT_EQ(host->footer->lastUpdatedLabel()->text().rfind("最后加载: ", 0), 0u);
    // A missing entry reads as an empty string and fails the comparison, since the label is known
    // to hold text.
    EXPECT_EQ(UserDefaults::standard()->text(RefreshTableFooterViewCommon::kLastUpdatedKey).value_or(""),
              host->footer->lastUpdatedLabel()->text());
    RunLoop::main().advance(0.4);
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 0);
}

}  // namespace
}  // namespace tavo::testing
