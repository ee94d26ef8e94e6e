/*
 * Samples free memory on a repeating timer and turns a drop below the threshold into a
 * notification. start() arms the timer, each tick runs check(), and low_ carries the last verdict
 * from one tick to the next.
 */
#include "platform/services/MemoryMonitor.h"

#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"

namespace platform {

std::shared_ptr<MemoryMonitor> MemoryMonitor::sharedInstance() { return platform::sharedInstance<MemoryMonitor>(); }

MemoryMonitor::~MemoryMonitor() { stop(); }

void MemoryMonitor::start(Options options) {
    // A second start replaces the running timer, so two checks never share low_.
    stop();
    options_ = std::move(options);
    low_ = false;
    // stop() (and so the destructor) invalidates the timer, so `this` never dangles.
    timer_ = RunLoop::main().scheduleTimer(
        options_.interval, true, [this](Timer&) { check(); }, this);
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
    std::uint64_t available = Device::current()->freeMemory();
    // low_ stays as it was, so an unknown reading neither opens nor closes a low spell.
    if (available == 0) return;  // unknown
    bool low = available < options_.thresholdBytes;
    // With a threshold of 128 MB, readings of 200, 100, 90, 200 and 100 MB post twice, at each
    // 100.
    if (low && !low_) simulateMemoryWarning();
    low_ = low;
}

}  // namespace platform
