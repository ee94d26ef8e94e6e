#pragma once
// The 20-point strip at the top of the screen, in its own window at the status-bar level:
// a signal meter and carrier name on the left (and, while network work is under way, a
// small activity wheel after the name), the local time (HH:mm) in the middle and a
// battery on the right, drawn in code in the colours of its style. It takes no touches,
// so they reach the windows below. The application owns the one instance.

#include "platform/foundation/RunLoop.h"
#include "platform/ui/StatusBarStyle.h"
#include "platform/ui/Window.h"

namespace platform {

class StatusBar : public Window {
    TAVO_OBJECT(StatusBar, Window)
public:
    StatusBar();
    ~StatusBar() override;

    StatusBarStyle style() const { return style_; }
    void setStyle(StatusBarStyle style);
    // Shows it (a window above the others) or hides it; animated fades.
    void setShown(bool shown, bool animated);
    bool isNetworkActivityShown() const { return networkActivityShown_; }
    void setNetworkActivityShown(bool shown);

    std::shared_ptr<View> hitTest(Point point, const Event* event) override { return nullptr; }
    std::string displayedText() const override;
    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    void scheduleMinute();

    StatusBarStyle style_ = StatusBarStyle::Default;
    bool networkActivityShown_ = false;
    std::shared_ptr<Timer> minute_;  // redraws when the minute turns; main thread
};

}  // namespace platform
