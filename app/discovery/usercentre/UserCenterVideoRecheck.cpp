#include "app/discovery/usercentre/UserCenterVideoRecheck.h"

namespace tavo {

using namespace platform;

UserCenterVideoRecheck::~UserCenterVideoRecheck() {
    stop();
    RunLoop::main().cancelDelayedCalls(this);
}

void UserCenterVideoRecheck::start() {
    stop();
    // The timer is stopped before this goes, so it never fires on a dead object.
    timer_ = RunLoop::main().scheduleTimer(
        kTimerInterval, true, [this](Timer&) { recheckSoon(); }, this);
}

void UserCenterVideoRecheck::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void UserCenterVideoRecheck::recheckSoon() {
    RunLoop::main().after(
        kVideoRecheckDelay,
        [counters = counters_] {
            if (auto view = counters.lock()) view->getMyVideoData();
        },
        this);
}

}  // namespace tavo
