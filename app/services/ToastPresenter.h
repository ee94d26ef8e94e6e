#pragma once
// The one road of the client services' toasts to the screen: the platform's toast over
// the given view or the key window. Tests may watch the toasts through a sink instead.

#include <functional>
#include <memory>
#include <string>

namespace platform {
class View;
}

namespace tavo {

struct Toast {
    std::string text;
    std::weak_ptr<platform::View> view;  // empty: the key window
    double duration = 2.5;               // seconds until hidden; 0 keeps it until hidden
    bool touchesPassThrough = true;
    double yOffset = 80;  // points from the centre
};

class ToastPresenter {
public:
    using Sink = std::function<void(const Toast&)>;
    using HideSink = std::function<void(const std::shared_ptr<platform::View>&)>;
    static void present(const Toast& toast);
    // Hides the toast shown on the view (on the key window for none).
    static void hide(const std::shared_ptr<platform::View>& view);
    // Replaces where toasts go (nullptr: the screen again). Main thread.
    static void setSink(Sink sink, HideSink hideSink = nullptr);
};

}  // namespace tavo
