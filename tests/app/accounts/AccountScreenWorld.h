#pragma once
// A world for the login and registration screens: the shared stand-in server, a key window
// whose root is a navigation controller, the application delegate's modal stack, a network
// (Wi-Fi unless a test says otherwise), and a record of every toast and of "LoginSuccess"
// and "LoginCancel" in order. Answers come over real loopback, waited for on the run loop;
// the app's own time moves only with advance().

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/accounts/LoginViewController.h"
#include "app/accounts/RegisterViewController.h"
#include "app/kit/ViewControllerStack.h"
#include "app/services/StorageTools.h"
#include "app/services/ToastPresenter.h"
#include "app/shell/VQAppDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "server/Site.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {

class AccountScreenTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        setReachability(2);
        platform::Screen::setHeight(568);
        window_ = platform::make<platform::Window>();
        window_->makeKeyAndVisible();
        window_->setRootViewController(
            platform::make<platform::NavigationController>(platform::make<platform::ViewController>()));
        delegate_ = platform::make<VQAppDelegate>();
        delegate_->setWindow(window_);
        delegate_->setStack(platform::make<ViewControllerStack>());
        platform::Application::shared().setDelegate(delegate_);
        ToastPresenter::setSink([this](const Toast& toast) { toasts_.push_back(toast.text); });
        auto& center = platform::NotificationCenter::defaultCenter();
        for (const char* name : {"LoginSuccess", "LoginCancel"})
            watches_.push_back(center.addObserver(
                this, name, nullptr, [this, name](const platform::Notification&) { posted_.push_back(name); }));
    }
    void TearDown() override {
        watches_.clear();
        ToastPresenter::setSink(nullptr);
        platform::Application::shared().setDelegate({});
        window_->setHidden(true);
        window_.reset();
        delegate_.reset();
        StandInServerTest::TearDown();
    }

    std::shared_ptr<LoginViewController> openLogin() {
        auto screen = LoginViewController::presentLogin();
        advance(1);
        return screen;
    }
    std::shared_ptr<RegisterViewController> openRegister() {
        auto screen = platform::make<RegisterViewController>();
        delegate_->presentOnStack(screen, delegate_->rootNavigationController());
        advance(1);
        return screen;
    }
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
    // Until the loopback answers have come (real time, briefly).
    static bool waitFor(const std::function<bool()>& done) { return waitForEvent(done); }
    bool waitForToast(const std::string& text) {
        return waitFor([&] { return std::find(toasts_.begin(), toasts_.end(), text) != toasts_.end(); });
    }
    std::size_t requestsOfType(const std::string& type) const {
        return server_->requestLog().entriesOfType(type).size();
    }
    static std::string stored(std::string_view key) { return StorageTools::valueForKey(key).stringValue(); }
    bool onScreen(const platform::ViewController& screen) const {
        return delegate_->stack()->topViewController().get() == &screen && screen.presentingViewController();
    }
    // A name no account of this process's server has had, in any round of --gtest_repeat
    // (the server keeps its accounts while the process runs).
    static std::string freshName(const std::string& stem) {
        static int serial = 0;
        return stem + "_" + std::to_string(++serial);
    }
    // A fresh account of the stand-in passport, so that no other test's failed sign-ins count.
    std::string newAccount(const std::string& stem, const std::string& password = "right123") {
        const std::string name = freshName(stem);
        EXPECT_TRUE(server_->site().accounts().create(name, password, "昵称" + name));
        return name;
    }

    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<VQAppDelegate> delegate_;
    std::vector<std::string> toasts_;
    std::vector<std::string> posted_;
    std::vector<platform::Subscription> watches_;
};

}  // namespace tavo::testing
