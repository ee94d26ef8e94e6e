/*
 * Picks the armed fault that answers a request and parks held answers until they are let go.
 * take() chooses under one mutex and spends the fault's count; a held request then sleeps in
 * waitForRelease() until releaseHeld() moves a release counter on. The stall flag is atomic and
 * needs no lock.
 */
#include "server/FaultInjector.h"

#include <chrono>

namespace server {

void FaultInjector::setForType(const std::string& type, Fault fault) {
    std::lock_guard lock(mutex_);
    byType_[type] = fault;
}

void FaultInjector::setForPath(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    byPath_[path] = fault;
}

void FaultInjector::clear() {
    {
        std::lock_guard lock(mutex_);
        byType_.clear();
        byPath_.clear();
        down_ = false;
    }
    bodiesStalled_.store(false);
    // Called after the block above has unlocked: releaseHeld() takes the same non-recursive mutex.
    releaseHeld();
}

void FaultInjector::stallThrottledBodies(bool stalled) { bodiesStalled_.store(stalled); }

bool FaultInjector::throttledBodiesStalled() const { return bodiesStalled_.load(); }

void FaultInjector::setDown(bool down) {
    std::lock_guard lock(mutex_);
    down_ = down;
}

bool FaultInjector::isDown() const {
    std::lock_guard lock(mutex_);
    return down_;
}

std::optional<Fault> FaultInjector::use(std::map<std::string, Fault>& faults, const std::string& key) {
    auto it = faults.find(key);
    if (it == faults.end()) return std::nullopt;
    Fault fault = it->second;
    // Armed with 2, the first use leaves 1 and the second reaches 0 and erases the entry, hence
    // the copy beforehand. Values of 0 or below are not counted down.
    if (it->second.remaining > 0 && --it->second.remaining == 0) faults.erase(it);
    return fault;
}

std::optional<Fault> FaultInjector::take(const std::string& path, const std::string& type) {
    std::lock_guard lock(mutex_);
    // While down, find() is not called, so armed faults keep their counts.
    std::optional<Fault> fault = down_ ? Fault::of(Fault::Kind::DropConnection) : find(path, type);
    if (fault) ++taken_;
    return fault;
}

std::size_t FaultInjector::takenCount() const {
    std::lock_guard lock(mutex_);
    return taken_;
}

void FaultInjector::releaseHeld() {
    {
        std::lock_guard lock(mutex_);
        ++releases_;
    }
    released_.notify_all();
}

std::size_t FaultInjector::heldCount() const {
    std::lock_guard lock(mutex_);
    return held_;
}

bool FaultInjector::waitForRelease(const StopSignal& stopping) {
    // The stop signal has a lock of its own: it is looked at between short waits.
    constexpr std::chrono::milliseconds kStopCheck{50};
    std::unique_lock lock(mutex_);
    // Comparing with the count at entry lets one release free all present waiters: one entering at
    // 3 leaves at 4, and earlier releases don't count.
    const std::uint64_t heldAt = releases_;
    ++held_;
    bool released = true;
    while (releases_ == heldAt) {
        if (stopping.raised()) {
            released = false;
            break;
        }
        // Unlocks the mutex while asleep, so releaseHeld() can get in.
        released_.wait_for(lock, kStopCheck);
    }
    --held_;
    return released;
}

std::optional<Fault> FaultInjector::find(const std::string& path, const std::string& type) {
    if (!type.empty()) {
        if (auto fault = use(byType_, type)) return fault;
    }
    if (auto fault = use(byPath_, path)) return fault;
    // Map order puts "/media/" before "/media/big/", so the shorter prefix wins.
    for (auto& [prefix, fault] : byPath_) {
        if (!prefix.empty() && prefix.back() == '/' && path.compare(0, prefix.size(), prefix) == 0) {
            // Returns at once, as use() may erase the entry the loop stands on.
            return use(byPath_, std::string(prefix));
        }
    }
    return std::nullopt;
}

}  // namespace server
