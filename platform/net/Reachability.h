#pragma once
// Whether the network is reachable, and how: 0 none, 1 cellular, 2 Wi-Fi.
//
// A desktop has no cellular link, so the status comes from the machine's default route:
// a default route on any interface but loopback counts as Wi-Fi (2), none as 0. An
// override forces 0, 1 or 2, first found wins: the test setter, the environment variable
// TAVO_NETWORK, the setting "network.force" (or TAVO_NETWORK_FORCE).
//
// A started notifier looks again every 2 seconds on the main run loop (and at once when
// the test setter changes the override) and, when the status changed, posts
// kReachabilityChangedNotification on the main thread with itself as the object. Nothing
// is posted before startNotifier(), nor for the status it starts from.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

inline constexpr const char* kReachabilityChangedNotification = "NetworkReachabilityChangedNotification";

// The numbers are the ones callers store and compare.
enum class NetworkStatus : int { None = 0, Cellular = 1, WiFi = 2 };

class Reachability : public Object {
    TAVO_OBJECT(Reachability, Object)

public:
    static constexpr double kPollInterval = 2.0;

    Reachability() = default;
    ~Reachability() override;
    static std::shared_ptr<Reachability> reachabilityForInternetConnection();

    NetworkStatus currentReachabilityStatus() const;
    bool startNotifier();
    void stopNotifier();

    // Status of a routing table in the layout of /proc/net/route.
    static NetworkStatus statusOfRouteTable(std::string_view table);
    // Tests: forces a status (nothing restores the machine's); started notifiers look at once.
    static void setForcedStatus(std::optional<int> status);

private:
    void check();

    std::shared_ptr<Timer> timer_;  // main thread, as all fields
    std::optional<NetworkStatus> lastStatus_;
};

}  // namespace platform
