#pragma once
// The topic screens' tests start alike: the client launched to the home feed, its toasts
// collected, and the server's request log emptied of the launch's requests.

#include <string>
#include <vector>

#include "tests/app/home/HomeTabWorld.h"

namespace tavo::testing {

class TopicScreenTest : public HomeTabTest {
protected:
    void SetUp() override {
        HomeTabTest::SetUp();
        launchToHome();
        ToastPresenter::setSink([this](const Toast& toast) { toasts.push_back(toast.text); });
        server_->requestLog().clear();
    }

    std::vector<std::string> toasts;
};

}  // namespace tavo::testing
