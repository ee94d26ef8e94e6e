#pragma once
// A small world for the publish form and the tag editor: the UI world (manual clock, headless
// screen) over a fresh home folder, so the user defaults start empty, with every toast and
// every alert dialog written down instead of shown, and a navigation controller (bar hidden)
// as the window's root, as the openers show the form.

#include <gtest/gtest.h>

#include "Alerts.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/services/ToastPresenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace tavo::testing {

class PublishWorld : public platform::testing::UiTestWorld {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        home = std::filesystem::temp_directory_path() / (std::string("tavo-publish-") + std::to_string(::getpid()) +
                                                         "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(home);
        platform::paths::setHome(home);
        UiTestWorld::SetUp();
        ToastPresenter::setSink([this](const Toast& toast) { toasts.push_back(toast.text); });
        navigation = platform::make<platform::NavigationController>();
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
    }
    void TearDown() override {
        for (const auto& alert : platform::AlertView::activeAlerts()) alert->dismiss(false);
        ToastPresenter::setSink(nullptr);
        navigation.reset();
        UiTestWorld::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }

    // Lets pushes, pops and keyboard slides end.
    void settle(double seconds = 0.6) {
        platform::RunLoop::main().drain();
        platform::RunLoop::main().advance(seconds);
        platform::RunLoop::main().drain();
    }
    void press(platform::Control& control) { control.sendActionsForControlEvents(platform::ControlEventTouchUpInside); }
    // The dialog on screen (the newest), or null.
    static std::shared_ptr<platform::AlertView> alert() { return newestAlert(); }
    // Answers the newest dialog with the button of that title.
    void answer(const std::string& title) {
        ASSERT_TRUE(answerAlert(title)) << "no dialog with a button " << title;
        settle(0.1);
    }
    bool toasted(const std::string& text) const {
        return std::find(toasts.begin(), toasts.end(), text) != toasts.end();
    }

    std::filesystem::path home;
    std::shared_ptr<platform::NavigationController> navigation;
    std::vector<std::string> toasts;
};

}  // namespace tavo::testing
