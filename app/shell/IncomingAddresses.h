#pragma once
// Addresses that reach the application from outside: the outside services' callbacks, which
// go to their SDKs, the two Moxtel callbacks, and the own scheme's camera route, which opens
// a topic and its camera. Longer addresses are not read at all. Main thread only.

#include <cstddef>
#include <string>

#include "platform/foundation/Value.h"

namespace tavo {

class IncomingAddresses {
public:
    static constexpr std::size_t kMaxBytes = 4096;

    // Hands the address to the outside services' SDKs only.
    static void handOff(const std::string& url);
    // Hands the address off, answers the Moxtel callbacks and, when `cameraMayOpen` (the
    // application has come back to the foreground since its launch), follows the own
    // scheme's camera route.
    static void open(const std::string& url, bool cameraMayOpen);
    // The address the application was launched with, kept for routeKept.
    static void keepLaunchAddress(const platform::Value& url);
    // Follows the kept launch address's camera route, once the main screen is up.
    static void routeKept();
};

}  // namespace tavo
