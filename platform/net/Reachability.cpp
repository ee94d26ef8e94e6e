/*
 * Works out the network status from an override or, failing that, from the kernel's routing table,
 * and tells observers when it changes. A started notifier keeps the status it last saw; its timer
 * and setForcedStatus() both go through check(), which compares, stores and posts. The list of
 * started notifiers holds weak references, so being listed keeps no notifier alive.
 */
#include "platform/net/Reachability.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/foundation/Config.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"

namespace platform {
namespace {

constexpr unsigned kRouteUp = 0x1;  // RTF_UP

std::optional<int>& forcedByTest() {
    static std::optional<int> forced;  // main thread
    return forced;
}

std::vector<std::weak_ptr<Reachability>>& startedNotifiers() {
    static std::vector<std::weak_ptr<Reachability>> started;  // main thread
    return started;
}

// Surrounding blanks are dropped, then just the three digits count: " 2 " gives WiFi, while "3" or
// "wifi" gives nothing.
std::optional<NetworkStatus> statusOfText(std::string_view text) {
    std::string value = trimmed(text);
    if (value == "0" || value == "1" || value == "2") return static_cast<NetworkStatus>(value[0] - '0');
    return std::nullopt;
}

// A source with an unusable value is passed over, not taken as none: a test value of 7 leaves the
// choice to the environment, and an environment value of 5 leaves it to the setting.
std::optional<NetworkStatus> forcedStatus() {
    if (auto& forced = forcedByTest(); forced && *forced >= 0 && *forced <= 2)
        return static_cast<NetworkStatus>(*forced);
    if (const char* env = std::getenv("TAVO_NETWORK"))
        if (auto status = statusOfText(env)) return status;
    return statusOfText(Config::shared().text("network.force"));
}

}  // namespace

Reachability::~Reachability() {
    if (timer_) timer_->invalidate();
}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() { return make<Reachability>(); }

NetworkStatus Reachability::statusOfRouteTable(std::string_view table) {
    std::vector<std::string> lines = split(table, "\n");
    for (std::size_t i = 1; i < lines.size(); ++i) {  // the first line names the columns
        std::istringstream fields(lines[i]);
        std::string interface, destination, gateway, flags, refCount, use, metric, mask;
        // A line with fewer than eight columns, such as a blank last one, is skipped.
        if (!(fields >> interface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) continue;
        bool isDefault = destination == "00000000" && mask == "00000000";
        // The flags are hexadecimal text: "0003" & 0x1 is 1, so the route is up; "0002" gives 0
        // and the route is passed over.
        bool isUp = (std::strtoul(flags.c_str(), nullptr, 16) & kRouteUp) != 0;
        if (isDefault && isUp && interface != "lo") return NetworkStatus::WiFi;
    }
    return NetworkStatus::None;
}

NetworkStatus Reachability::currentReachabilityStatus() const {
    if (auto forced = forcedStatus()) return *forced;
    // If the file cannot be read the table stays empty, and the result is None.
    std::ifstream file("/proc/net/route");
    std::stringstream table;
    table << file.rdbuf();
    return statusOfRouteTable(table.str());
}

bool Reachability::startNotifier() {
    if (timer_) return true;
    // Taken before the timer exists, so the first check has a status to compare with and posts
    // nothing if it still holds.
    lastStatus_ = currentReachabilityStatus();
    // The timer's callback holds a weak reference; a strong one would form a cycle through timer_
    // and the destructor would not run.
    std::weak_ptr<Reachability> weak = weakFromThis<Reachability>();
    timer_ = RunLoop::main().scheduleTimer(
        kPollInterval, true,
        [weak](Timer&) {
            if (auto self = weak.lock()) self->check();
        },
        this);
    startedNotifiers().push_back(weak);
    return true;
}

void Reachability::stopNotifier() {
    if (timer_) timer_->invalidate();
    // Without the reset, a later startNotifier() would take the dead timer for a running one and
    // return at once.
    timer_.reset();
    std::erase_if(startedNotifiers(), [this](const auto& weak) {
        auto other = weak.lock();
        // Entries of notifiers already destroyed are swept out too, as the destructor leaves its
        // own behind.
        return !other || other.get() == this;
    });
}

void Reachability::check() {
    NetworkStatus status = currentReachabilityStatus();
    if (status == lastStatus_) return;
    // Stored before posting, so an observer that causes another check does not get the same change
    // twice.
    lastStatus_ = status;
    NotificationCenter::defaultCenter().post(kReachabilityChangedNotification, sharedFromThis());
}

void Reachability::setForcedStatus(std::optional<int> status) {
    forcedByTest() = status;
    auto started = startedNotifiers();  // a notification's observer may stop a notifier
    // The copy may still list a notifier that an observer has just stopped; its empty timer_ keeps
    // it from being checked.
    for (auto& weak : started)
        if (auto notifier = weak.lock(); notifier && notifier->timer_) notifier->check();
}

}  // namespace platform
