#pragma once
// Decoded frames (pictures or audio chunks) between a decoder thread, which pushes and
// waits while the queue is full, and the presenting side, which looks at the head and
// pops when it is due. Every entry carries the serial number of the seek it belongs to:
// a reset to a new serial drops the old entries at once and makes stale pushes vanish,
// so no frame from before a seek is ever shown after it.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace platform {

template <typename T>
class FrameQueue {
public:
    explicit FrameQueue(std::size_t capacity) : capacity_(capacity) {}

    // Blocks while full. The value is dropped when it is stale or the queue was aborted;
    // false only when aborted.
    bool push(T value, int serial) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return aborted_ || serial < serial_ || entries_.size() < capacity_; });
        if (aborted_) return false;
        if (serial != serial_) return true;
        entries_.push_back(std::move(value));
        changed_.notify_all();
        return true;
    }
    // The decoder has given everything of this serial.
    void markEnded(int serial) {
        std::lock_guard lock(mutex_);
        if (serial == serial_) ended_ = true;
        changed_.notify_all();
    }
    // Empties the queue and accepts only `serial` from now on.
    void reset(int serial) {
        std::lock_guard lock(mutex_);
        entries_.clear();
        serial_ = serial;
        ended_ = false;
        changed_.notify_all();
    }
    void abort() {
        std::lock_guard lock(mutex_);
        aborted_ = true;
        changed_.notify_all();
    }

    // The head of `serial`, if the queue holds that serial's frames.
    std::optional<T> front(int serial) const {
        std::lock_guard lock(mutex_);
        if (serial != serial_ || entries_.empty()) return std::nullopt;
        return entries_.front();
    }
    std::optional<T> pop(int serial) {
        std::lock_guard lock(mutex_);
        if (serial != serial_ || entries_.empty()) return std::nullopt;
        T value = std::move(entries_.front());
        entries_.pop_front();
        changed_.notify_all();
        return value;
    }
    // Everything of `serial` was given and taken.
    bool drained(int serial) const {
        std::lock_guard lock(mutex_);
        return serial == serial_ && ended_ && entries_.empty();
    }
    bool full() const {
        std::lock_guard lock(mutex_);
        return entries_.size() >= capacity_;
    }
    // Waits up to `seconds` for an entry (or the end) of `serial`.
    void waitForEntry(int serial, double seconds) const {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [&] { return aborted_ || (serial == serial_ && (!entries_.empty() || ended_)); });
    }

    // The queue takes the frames of `serial`: no seek has moved it on, and it was not aborted.
    bool holdsSerial(int serial) const {
        std::lock_guard lock(mutex_);
        return serial == serial_ && !aborted_;
    }
    // Waits up to `seconds` until nothing of `serial` is left in the queue (or the queue moved
    // on or was aborted); false when the time ran out first.
    bool waitUntilEmpty(int serial, double seconds) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [&] { return aborted_ || serial != serial_ || entries_.empty(); });
    }

private:
    mutable std::mutex mutex_;  // decoder thread pushes, presenting threads read and pop
    mutable std::condition_variable changed_;
    std::deque<T> entries_;
    std::size_t capacity_;
    int serial_ = 0;
    bool ended_ = false;
    bool aborted_ = false;
};

}  // namespace platform
