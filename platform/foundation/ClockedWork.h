#pragma once
// Work that something running on the app's clock hands to other threads: a stand-in camera's
// frame on its way through the GPU chain and the movie writer, a microphone's buffer on its
// way into the file. Under a ManualClock the clock moves on only once none is in flight (it
// runs its tickers one at a time and waits for this after each), so what a test sees after
// moving the clock is what a machine of any speed would have done by then. Under the system
// clock nothing is counted.
//
// A token travels with the work (a copy in every task that carries it); the work ends when
// the last copy goes. Any thread.

#include <memory>

namespace platform {

class ClockedWork {
public:
    using Token = std::shared_ptr<const void>;

    // A token to carry with the work; none under the system clock.
    static Token begin();
    // How many pieces of work are in flight.
    static int inFlight();
    // Waits up to `realSeconds` of real time until none is in flight; false when some still is.
    static bool waitUntilIdle(double realSeconds);
};

}  // namespace platform
