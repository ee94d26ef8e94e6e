/*
 * Shows total and used memory in a small window of its own, fed by a repeating timer on the main
 * run loop. create is the way to get a working one: the constructor sets up the window and its
 * label, and create then adds the label and starts the timer. The label stays empty until the
 * timer first fires.
 */
#include "app/kit/MonitorWindow.h"

#include "app/kit/DevicePerformance.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Screen.h"

namespace tavo {
namespace {
constexpr double kHeight = 14;
constexpr double kWidth = 1204;
constexpr double kRefreshSeconds = 1.0;
}  // namespace

std::shared_ptr<MonitorWindow> MonitorWindow::create() {
    auto window = platform::make<MonitorWindow>();
    window->addSubview(window->infoLabel_);  // a view takes subviews once it is shared
    // Started here and not in the constructor, because the timer's handler takes a weak reference,
    // which needs a window that is already shared.
    window->startRefreshing();
    return window;
}

MonitorWindow::MonitorWindow()
    : platform::Window(platform::Rect(0, platform::Screen::bounds().height() - kHeight, kWidth, kHeight)) {
    setWindowLevel(platform::kWindowLevelStatusBar);
    // The margin above gives way when the height around it changes, which keeps the strip at the
    // bottom.
    setAutoresizingMask(platform::AutoresizingFlexibleTopMargin);
    setUserInteractionEnabled(false);
    infoLabel_ = platform::make<platform::Label>(bounds());
    infoLabel_->setFont(platform::Font::boldSystemFont(10));
    infoLabel_->setTextColor(platform::Color::rgb(1, 0, 0));
    infoLabel_->setBackgroundColor(platform::Color::black().withAlpha(0.7));
    infoLabel_->setNumberOfLines(0);
}

MonitorWindow::~MonitorWindow() {
    // A window made without create has no timer.
    if (refreshTimer_) refreshTimer_->invalidate();
}

void MonitorWindow::startRefreshing() {
    refreshTimer_ = platform::RunLoop::main().scheduleTimer(
        kRefreshSeconds, true,
        [weak = weakFromThis<MonitorWindow>()](platform::Timer&) {
            // A strong reference would keep the window alive through its own timer, and the
            // destructor that stops the timer would not run.
            if (auto self = weak.lock()) self->refreshMemoryInfo();
        },
        this);
}

void MonitorWindow::refreshMemoryInfo() {
    DevicePerformance::updatePerformanceData(false);
    infoLabel_->setText("Total:" + stringByFormattingBytes(DevicePerformance::totalMemory()) +
                        "   Used:" + stringByFormattingBytes(DevicePerformance::residentMemory()) + " ");
}

// Each unit is chosen before rounding: 1536 gives 1.5 kilobytes and "1.50K", while 1048575 is
// still under one megabyte and prints "1024.00K". Nothing is larger than G, so 2048 gigabytes
// print as "2048.00G".
std::string MonitorWindow::stringByFormattingBytes(std::int64_t bytes) {
    bytes = std::max<std::int64_t>(bytes, 0);
    const double kilobytes = bytes / 1024.0;
    if (kilobytes < 1) return platform::format("%lli", static_cast<long long>(bytes));
    const double megabytes = kilobytes / 1024;
    if (megabytes < 1) return platform::format("%0.2lfK", kilobytes);
    if (megabytes < 1024) return platform::format("%0.2lfM", megabytes);
    return platform::format("%0.2lfG", megabytes / 1024);
}

}  // namespace tavo
