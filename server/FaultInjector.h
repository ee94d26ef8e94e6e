#pragma once
// The faults that tests arm, by request type or by path. A path ending in "/" covers every
// path below it ("/media/"); other paths match exactly. A type fault wins over a path fault.
// A fault with a count answers that many requests and then disarms itself. While the
// server is down every request's connection closes before any byte, whatever is armed.
// Answers a "hold" fault took wait for the test's releaseHeld() (or clear()): a hand-off
// that holds an answer exactly as long as the test needs, however loaded the machine.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "server/Fault.h"
#include "server/support/StopSignal.h"

namespace server {

class FaultInjector {
public:
    void setForType(const std::string& type, Fault fault);
    void setForPath(const std::string& path, Fault fault);
    void clear();  // the site is up again too, and held answers go
    void setDown(bool down);
    bool isDown() const;
    // The fault that answers this request, counted as used.
    std::optional<Fault> take(const std::string& path, const std::string& type);
    // How many requests faults have answered since the start.
    std::size_t takenCount() const;
    // Lets every answer held now go; answers held later wait for the next release.
    void releaseHeld();
    // Answers waiting for a release.
    std::size_t heldCount() const;
    // For a request a hold fault took: waits for the next release; false when `stopping`
    // was raised first.
    bool waitForRelease(const StopSignal& stopping);
    // While set, throttled answers send nothing more (a link that stalls mid-answer) and go
    // on where they stopped once it is unset: a download stays part way exactly as long as
    // a test needs. clear() unsets it too.
    void stallThrottledBodies(bool stalled);
    bool throttledBodiesStalled() const;

private:
    static std::optional<Fault> use(std::map<std::string, Fault>& faults, const std::string& key);

    std::optional<Fault> find(const std::string& path, const std::string& type);

    mutable std::mutex mutex_;  // tests arm, worker threads take
    std::map<std::string, Fault> byType_;
    std::map<std::string, Fault> byPath_;
    std::size_t taken_ = 0;
    bool down_ = false;
    std::atomic<bool> bodiesStalled_{false};  // read by every throttled answer's every piece
    std::uint64_t releases_ = 0;
    std::size_t held_ = 0;
    std::condition_variable released_;
};

}  // namespace server
