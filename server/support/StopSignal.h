#pragma once
// A flag that the server raises when it stops, so that deliberate waits (delayed answers,
// throttled transfers) end at once instead of holding the worker threads past stop().

#include <condition_variable>
#include <mutex>

namespace server {

class StopSignal {
public:
    void raise();
    void reset();
    bool raised() const;
    // Waits the given seconds; false when the signal was raised meanwhile.
    bool waitFor(double seconds) const;

private:
    mutable std::mutex mutex_;  // guards raised_; workers wait, stop() raises
    mutable std::condition_variable changed_;
    bool raised_ = false;
};

}  // namespace server
