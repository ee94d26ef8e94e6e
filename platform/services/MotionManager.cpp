/*
 * Feeds accelerometer readings to a handler at a fixed interval. The shared Accelerometer keeps
 * its state behind one mutex; each timer tick runs deliver(), which takes one read(), stores a
 * good reading as the latest and passes the outcome on.
 */
#include "platform/services/MotionManager.h"

#include "platform/foundation/Singleton.h"

namespace platform {

std::shared_ptr<Accelerometer> Accelerometer::sharedInstance() { return platform::sharedInstance<Accelerometer>(); }

bool Accelerometer::isAvailable() const {
    std::lock_guard lock(mutex_);
    return available_;
}

void Accelerometer::setAvailable(bool available) {
    std::lock_guard lock(mutex_);
    available_ = available;
}

Acceleration Accelerometer::acceleration() const {
    std::lock_guard lock(mutex_);
    return acceleration_;
}

void Accelerometer::setAcceleration(Acceleration acceleration) {
    std::lock_guard lock(mutex_);
    acceleration_ = acceleration;
}

// Only one error is kept: a second call before the next read() replaces the first.
void Accelerometer::failNextReading(Error error) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(error);
}

Result<Acceleration> Accelerometer::read() {
    std::lock_guard lock(mutex_);
    if (failure_) {
        auto error = std::move(*failure_);
        failure_.reset();
        return error;
    }
    return acceleration_;
}

// The timer's callback holds a plain this, so the timer must be invalidated before the object
// goes.
MotionManager::~MotionManager() { stopAccelerometerUpdates(); }

void MotionManager::setAccelerometerUpdateInterval(double seconds) {
    if (seconds > 0) interval_ = seconds;
}

void MotionManager::startAccelerometerUpdates(DispatchQueue* queue, Handler handler) {
    stopAccelerometerUpdates();
    // The stop above has already run, so a refused start still ends the earlier updates.
    if (!isAccelerometerAvailable() || !handler) return;
    queue_ = queue;
    handler_ = std::move(handler);
    // The interval is read here only; a later change takes effect at the next start.
    timer_ = RunLoop::main().scheduleTimer(interval_, true, [this](Timer&) { deliver(); });
}

void MotionManager::stopAccelerometerUpdates() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    handler_ = nullptr;
}

std::optional<Acceleration> MotionManager::accelerometerData() const {
    std::lock_guard lock(latestMutex_);
    return latest_;
}

void MotionManager::deliver() {
    auto reading = Accelerometer::sharedInstance()->read();
    std::optional<Acceleration> data;
    std::optional<Error> error;
    if (reading) {
        data = *reading;
        std::lock_guard lock(latestMutex_);
        latest_ = data;
    } else {
        // latest_ is left alone, so accelerometerData() still gives the last good reading.
        error = reading.error();
    }
    // The handler is copied because it may call stopAccelerometerUpdates(), which clears handler_
    // while the copy runs.
    auto run = [handler = handler_, data, error] { handler(data, error); };
    if (queue_)
        queue_->async(run);
    else
        run();
}

}  // namespace platform
