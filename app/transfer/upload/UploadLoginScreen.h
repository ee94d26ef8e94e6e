#pragma once
// The login screen the queue opens when an upload needs a signed-in user. How it opens is
// set by the shell (the screen lives above this layer). Main thread.

#include <functional>

namespace tavo {

class UploadLoginScreen {
public:
    // How long the queue's own prompt waits, so that its toast is read first.
    static constexpr double kDelay = 0.5;

    static void setPresenter(std::function<void()> presenter);
    static void show();
    // Opens it after kDelay, unless cancelLater() comes first.
    static void showLater();
    static void cancelLater();
};

}  // namespace tavo
