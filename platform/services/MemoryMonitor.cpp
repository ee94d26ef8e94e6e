#include "platform/services/MemoryMonitor.h"

#include <fstream>
#include <sstream>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Text.h"

namespace platform {

std::shared_ptr<MemoryMonitor> MemoryMonitor::sharedInstance() { return platform::sharedInstance<MemoryMonitor>(); }

MemoryMonitor::~MemoryMonitor() { stop(); }

void MemoryMonitor::start(Options options) {
    stop();
    options_ = std::move(options);
    low_ = false;
    // stop() (and so the destructor) invalidates the timer, so `this` never dangles.
    timer_ = RunLoop::main().scheduleTimer(options_.interval, true, [this](Timer&) { check(); }, this);
}

void MemoryMonitor::start() { start(Options{}); }

void MemoryMonitor::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void MemoryMonitor::simulateMemoryWarning() {
    NotificationCenter::defaultCenter().post(kApplicationDidReceiveMemoryWarningNotification);
}

void MemoryMonitor::check() {
    std::ifstream in(options_.meminfo);
    std::stringstream text;
    text << in.rdbuf();
    auto available = parseMemAvailable(text.str());
    if (!available) return;
    bool low = *available < options_.thresholdBytes;
    if (low && !low_) simulateMemoryWarning();
    low_ = low;
}

std::optional<std::uint64_t> MemoryMonitor::parseMemAvailable(std::string_view meminfo) {
    for (const std::string& line : split(meminfo, "\n")) {
        if (!hasPrefix(line, "MemAvailable:")) continue;
        std::int64_t kibibytes = integerValueOfText(std::string_view(line).substr(13));
        if (kibibytes < 0) return std::nullopt;
        return static_cast<std::uint64_t>(kibibytes) * 1024;
    }
    return std::nullopt;
}

}  // namespace platform
