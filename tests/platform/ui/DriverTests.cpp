#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <sstream>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/platform/ui/UiTestWorld.h"
#include "tests/support/Gate.h"
#include "tests/support/RealTimeWait.h"

namespace platform::testing {
namespace {
namespace fs = std::filesystem;

class Field : public Label {
public:
    using Label::Label;
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& text) override { setText(this->text() + text); }
};

class DriverTests : public UiTestWorld {
protected:
    std::shared_ptr<Label> addLabel(const std::string& text, const Rect& frame) {
        auto label = make<Label>(frame);
        label->setText(text);
        window->addSubview(label);
        return label;
    }
    Driver driver{renderer};
};

TEST_F(DriverTests, WaitsForATextThatShowsLater) {
    RunLoop::main().after(1.5, [this] { addLabel("加载完成", {0, 100, 200, 30}); });
    EXPECT_FALSE(driver.waitForText("加载完成", 1.0));
    EXPECT_TRUE(driver.waitForText("加载完成", 1.0));
    EXPECT_NEAR(clock->monotonic(), 1.5, 0.05);  // the manual clock moved, no real waiting
}

// A busy machine: the answer that brings the text is still on its way when the app's time
// for it is up. It is let arrive, the clock standing still; with nothing on its way the
// wait fails at once.
TEST_F(DriverTests, AWaitWhoseTimeIsUpLetsAnAnswerOnItsWayArrive) {
    std::atomic<bool> busy{true};
    std::thread transfer([&busy, this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        RunLoop::main().post([&busy, this] {
            addLabel("观点发布成功", {0, 100, 200, 30});
            busy = false;
        });
    });
    driver.setQuietCheck([&busy] { return !busy.load(); });
    EXPECT_TRUE(driver.waitForText("观点发布成功", 0.1));
    transfer.join();
    EXPECT_NEAR(clock->monotonic(), 0.1, 0.02);

    EXPECT_FALSE(driver.waitForText("从未出现", 0.1));
    EXPECT_NEAR(clock->monotonic(), 0.2, 0.04);
}

// The late answer starts a timer, and only its tick shows the text: after the answer has
// arrived the clock is stepped again. The answer is sent only once the app's time is up
// (the first look at the quiet check), however fast the machine.
TEST_F(DriverTests, AWaitWhoseTimeIsUpStepsTheClockAgainAfterTheLateAnswer) {
    tavo::testing::Gate timeUp;
    std::atomic<bool> busy{true};
    std::thread transfer([&] {
        timeUp.hold();
        RunLoop::main().post([&] {
            busy = false;
            RunLoop::main().after(0.5, [this] { addLabel("上传完成", {0, 100, 200, 30}); });
        });
    });
    driver.setQuietCheck([&] {
        timeUp.release();
        return !busy.load();
    });
    EXPECT_TRUE(driver.waitForText("上传完成", 1.0));
    transfer.join();
    EXPECT_NEAR(clock->monotonic(), 1.5, 0.05) << "the app's time, then the timer's half second";
}

TEST_F(DriverTests, SettleLetsWhatIsOnItsWayArriveWithoutMovingTheClock) {
    // A transfer on another thread that ends after a short real while and posts its result.
    std::atomic<bool> busy{true};
    std::thread transfer([&busy] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        RunLoop::main().post([&busy] { busy = false; });
    });
    bool labelShown = false;
    driver.setQuietCheck([&] {
        if (!busy && !labelShown) {
            addLabel("图片到了", {0, 100, 200, 30});
            labelShown = true;
        }
        return !busy.load();
    });
    EXPECT_TRUE(driver.settle(tavo::testing::kRealTimeFailSafe));
    transfer.join();
    EXPECT_TRUE(driver.findText("图片到了"));
    EXPECT_EQ(clock->monotonic(), 0);

    driver.setQuietCheck([] { return false; });  // something that never ends
    EXPECT_FALSE(driver.settle(0.05));
}

// A loaded machine: the transfer ends only after the script's own number of looks is over.
// With the least real wait set, the settle is still there when it lands; without, it gave up.
TEST_F(DriverTests, TheLeastRealWaitOutlastsTheScriptsNumberForWhatIsOnItsWay) {
    constexpr int kLooksOfTheScriptsNumber = 5;  // settle 0.05: five slices of 10 ms
    for (double least : {0.0, 60.0}) {
        SCOPED_TRACE(least);
        std::atomic<int> looks{0};
        std::atomic<bool> busy{true};
        driver.setLeastRealWait(least);
        driver.setQuietCheck([&] {
            ++looks;
            return !busy.load();
        });
        std::thread transfer([&] {
            while (looks <= 4 * kLooksOfTheScriptsNumber) std::this_thread::yield();
            RunLoop::main().post([&busy] { busy = false; });
        });
        const bool settled = driver.settle(0.05);
        looks = 1'000;  // a settle that gave up lets the transfer end too
        transfer.join();
        RunLoop::main().drain();
        EXPECT_EQ(settled, least > 0);
        EXPECT_EQ(clock->monotonic(), 0);
    }
}

TEST_F(DriverTests, AwaitLetsATextArriveWhileTheAppStaysBusyWithoutMovingTheClock) {
    // A long transfer that reports its progress from another thread and never ends here.
    std::atomic<bool> stop{false};
    std::thread transfer([this, &stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        RunLoop::main().post([this] { addLabel("缓存中 42%", {0, 100, 200, 30}); });
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    driver.setQuietCheck([] { return false; });
    std::istringstream script("await \"缓存中 4\" 120\nawait 已完成 0.05\n");
    DriverResult result = driver.run(script);
    stop = true;
    transfer.join();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 2) << "the first text arrived, the second never does";
    EXPECT_EQ(clock->monotonic(), 0);
}

TEST_F(DriverTests, HiddenClippedAndOffscreenTextsDoNotCount) {
    auto hidden = addLabel("隐藏", {0, 0, 100, 30});
    hidden->setHidden(true);
    addLabel("屏幕外", {400, 0, 100, 30});
    auto box = make<View>(Rect{0, 100, 50, 50});
    box->setClipsToBounds(true);
    auto inner = make<Label>(Rect{60, 0, 100, 30});
    inner->setText("被裁掉");
    box->addSubview(inner);
    window->addSubview(box);
    for (auto text : {"隐藏", "屏幕外", "被裁掉"}) EXPECT_FALSE(driver.findText(text)) << text;
}

TEST_F(DriverTests, TapsATextThroughToTheViewUnderIt) {
    auto button = make<View>(Rect{100, 200, 80, 40});
    auto title = make<Label>(Rect{0, 0, 80, 40});
    title->setText("登录");
    button->addSubview(title);
    window->addSubview(button);
    int taps = 0;
    button->addGestureRecognizer(make<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));
    EXPECT_TRUE(driver.tapText("登录"));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(driver.tapText("注册"));
}

// A list that reloads in a turn the run loop runs on its own (an answer that arrives) puts
// its rows in place only when it is next laid out; no frame is drawn in between headless.
class ReloadingList : public View {
public:
    using View::View;
    void reload(std::shared_ptr<View> row) {
        auto old = subviews();
        for (auto& view : old) view->removeFromSuperview();
        addSubview(row);
        setNeedsLayout();
    }
    void layoutSubviews() override {
        for (auto& row : subviews()) row->setFrame({0, 200, bounds().size.width, 40});
    }
};

TEST_F(DriverTests, TextsAndTapsSeeTheLayoutOfTheTurnBefore) {
    auto list = make<ReloadingList>(Rect{0, 0, 320, 568});
    window->addSubview(list);
    int taps = 0;
    RunLoop::main().post([&] {
        auto row = make<Label>(Rect{0, 0, 320, 40});  // where the row was before layout
        row->setText("第二页");
        row->setUserInteractionEnabled(true);
        row->addGestureRecognizer(make<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));
        list->reload(row);
    });
    std::istringstream script("wait 第二页\ntap 160 220\n");
    DriverResult result = driver.run(script);
    EXPECT_TRUE(result.ok) << result.line << ": " << result.message;
    EXPECT_EQ(taps, 1) << "the tap went where the row is shown, not where it was added";
}

TEST_F(DriverTests, ScriptDragsTypesAndSavesAScreenshot) {
    auto area = make<View>(Rect{0, 0, 320, 568});
    window->addSubview(area);
    Point moved;
    auto pan = make<PanGestureRecognizer>(
        [&](GestureRecognizer& r) { moved = static_cast<PanGestureRecognizer&>(r).translationInView(area.get()); });
    area->addGestureRecognizer(pan);
    auto field = make<Field>(Rect{0, 300, 320, 30});
    window->addSubview(field);
    field->becomeFirstResponder();
    int network = -1;
    DeviceOrientation turned = DeviceOrientation::Portrait;
    int backs = 0;
    driver.setNetworkHandler([&](int kind) { network = kind; });
    driver.setRotateHandler([&](DeviceOrientation o) { turned = o; });
    driver.setBackHandler([&] { return ++backs > 0; });

    fs::path shot = fs::temp_directory_path() / ("tavo-driver-" + std::to_string(::getpid()) + ".png");
    std::istringstream script(
        "# a comment, then a blank line\n"
        "\n"
        "drag 100 100 100 300 0.5\n"
        "type \"你好\"\n"
        "wait 你好\n"
        "network wifi\n"
        "rotate landscapeRight\n"
        "back\n"
        "advance 2\n"
        "screenshot " +
        shot.string() + "\n");
    DriverResult result = driver.run(script);
    EXPECT_TRUE(result.ok) << result.line << ": " << result.message;
    EXPECT_EQ(moved, (Point{0, 200}));
    EXPECT_EQ(field->text(), "你好");
    EXPECT_EQ(network, 2);
    EXPECT_EQ(turned, DeviceOrientation::LandscapeRight);
    EXPECT_EQ(backs, 1);
    auto image = Image::fromFile(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 640);
    EXPECT_EQ(image->pixelHeight(), 1136);
    fs::remove(shot);
}

TEST_F(DriverTests, ScriptStopsAtTheFirstFailingLine) {
    struct Case {
        const char* script;
        int line;
    } cases[] = {
        {"advance 1\nwait \"从未出现\" 0.5\nadvance 1\n", 2},
        {"jump 3\n", 1},
        {"tap\n", 1},
        {"advance -1\n", 1},
        {"rotate sideways\n", 1},
        {"back\n", 1},  // no navigation installed
        {"date tomorrow\n", 1},
        {"server down\n", 1},  // nothing reaches a server
    };
    for (auto& c : cases) {
        std::istringstream in(c.script);
        DriverResult result = driver.run(in);
        EXPECT_FALSE(result.ok) << c.script;
        EXPECT_EQ(result.line, c.line) << c.script;
        EXPECT_FALSE(result.message.empty());
    }
}

TEST_F(DriverTests, AScriptTakesTheServerDownAndUpThroughItsHook) {
    std::vector<bool> asked;
    bool reachable = true;
    driver.setServerHandler([&](bool up) {
        asked.push_back(up);
        return reachable;
    });
    std::istringstream in("server down\nserver up\nserver sideways\n");
    DriverResult result = driver.run(in);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 3);
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
    reachable = false;  // the hook could not reach the server: the line fails
    std::istringstream again("server down\n");
    EXPECT_EQ(driver.run(again).line, 1);
}

TEST_F(DriverTests, AScriptSetsTheWallClockAndTimeGoesOnFromThere) {
    std::istringstream in("date 1765670400\nadvance 60\n");
    ASSERT_TRUE(driver.run(in).ok);
    EXPECT_DOUBLE_EQ(Clock::current().wallTime(), 1765670400.0 + 60);
}

}  // namespace
}  // namespace platform::testing
