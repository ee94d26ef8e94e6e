#pragma once
// How often a transfer's progress goes to the store: a store write per report would cost
// more than the transfer itself on a fast link, and a few a second show the same progress.
// A kill loses nothing by it: the resume starts from the size the server holds. Main thread.

#include <optional>

namespace tavo {

class ProgressSaveThrottle {
public:
    static constexpr double kInterval = 0.25;  // seconds between two saves at least

    // Whether a save is due now (monotonic clock); a due save is noted as made.
    bool isDue();
    // The next progress is saved at once (a new transfer, a new base).
    void reset() { lastSave_.reset(); }

private:
    std::optional<double> lastSave_;  // monotonic seconds of the last save
};

}  // namespace tavo
