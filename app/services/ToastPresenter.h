#pragma once
// The one road of the client services' toasts to the screen. Until the UI layer's toast
// overlay exists, a toast is written to the log; tests may watch the toasts through a sink.

#include <functional>
#include <string>

namespace tavo {

struct Toast {
    std::string text;
    double duration = 2.5;         // seconds until hidden; 0 keeps it until hidden
    bool touchesPassThrough = true;
    double yOffset = 80;           // points from the centre
};

class ToastPresenter {
public:
    using Sink = std::function<void(const Toast&)>;
    static void present(const Toast& toast);
    // Replaces where toasts go (nullptr: the log again). Main thread.
    static void setSink(Sink sink);
};

}  // namespace tavo
