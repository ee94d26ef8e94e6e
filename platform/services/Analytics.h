#pragma once
// The analytics service: named events, optionally labelled, in the order they happen.
//
// The real service cannot be reached from here, so every event is appended as one JSON
// line to Library/Analytics/events.jsonl under the app's home ({"time", "event",
// "label"}), where tests and people can read them back. start() writes one line of its own
// ({"time", "start": {...}}) without the app key: the key is configuration
// ("keys.analytics") and never leaves memory. Nothing goes over the network. So that a
// long-lived install does not fill the disk, a file that reaches the size limit becomes
// events.1.jsonl (replacing the previous one) and a new file starts; events() reads both.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

struct AnalyticsEvent {
    double time = 0;  // wall time, seconds since 1970
    std::string name;
    std::optional<std::string> label;  // absent for event(name)
    bool operator==(const AnalyticsEvent& other) const { return name == other.name && label == other.label; }
};

struct AnalyticsSettings {
    std::string appKey;
    int reportPolicy = 0;
    std::string channelId;  // the distribution channel's display name
    std::string appVersion;
    bool crashReports = false;
};

class Analytics final : public Object {
    TAVO_OBJECT(Analytics, Object)
public:
    static std::shared_ptr<Analytics> sharedInstance();
    // The app key of the build's configuration.
    static std::string configuredAppKey();

    void start(std::string appKey, int reportPolicy, std::string channelId, std::string appVersion, bool crashReports);
    bool isStarted() const { return settings_.has_value(); }
    const std::optional<AnalyticsSettings>& settings() const { return settings_; }

    void event(const std::string& name);
    void event(const std::string& name, const std::string& label);

    // Every event kept under the current home, oldest first (lines that cannot be read
    // are skipped).
    std::vector<AnalyticsEvent> events() const;
    static std::filesystem::path eventsPath();
    static std::filesystem::path previousEventsPath();
    void setFileLimit(std::uintmax_t bytes) { fileLimit_ = bytes; }

private:
    void append(const Dictionary& line);

    std::optional<AnalyticsSettings> settings_;   // main thread
    std::uintmax_t fileLimit_ = 8 * 1024 * 1024;  // main thread
};

}  // namespace platform
