#include "platform/services/Analytics.h"

#include <fstream>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"
#include "platform/services/CrashReporter.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

bool appendLine(const Dictionary& line) {
    std::ofstream out(Analytics::eventsPath(), std::ios::binary | std::ios::app);
    out << json::write(Value(line)) << '\n';
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

std::shared_ptr<Analytics> Analytics::sharedInstance() { return platform::sharedInstance<Analytics>(); }

std::string Analytics::configuredAppKey() { return Config::shared().text("keys.analytics"); }

fs::path Analytics::eventsPath() {
    fs::path folder = paths::library() / "Analytics";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder / "events.jsonl";
}

void Analytics::start(std::string appKey, int reportPolicy, std::string channelId,
                      std::string appVersion, bool crashReports) {
    settings_ = AnalyticsSettings{std::move(appKey), reportPolicy, std::move(channelId),
                                  std::move(appVersion), crashReports};
    if (settings_->appKey.empty()) logWarning("analytics", "started without an app key");
    if (crashReports) CrashReporter::install(paths::library() / "Analytics" / "crashes.jsonl");
    Dictionary start{{"appVersion", settings_->appVersion},
                     {"channel", settings_->channelId},
                     {"reportPolicy", settings_->reportPolicy},
                     {"crashReports", settings_->crashReports}};
    if (!appendLine({{"time", Clock::current().wallTime()}, {"start", std::move(start)}}))
        logError("analytics", "cannot record the start");
}

void Analytics::event(const std::string& name) { append({Clock::current().wallTime(), name, std::nullopt}); }

void Analytics::event(const std::string& name, const std::string& label) {
    append({Clock::current().wallTime(), name, label});
}

void Analytics::append(const AnalyticsEvent& event) {
    Dictionary line{{"time", event.time}, {"event", event.name}};
    if (event.label) line.set("label", *event.label);
    if (!appendLine(line)) logError("analytics", "cannot record an event");
}

std::vector<AnalyticsEvent> Analytics::events() const {
    std::vector<AnalyticsEvent> result;
    std::ifstream in(eventsPath(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        auto value = json::parse(line);
        if (!value || !(*value)["event"].isText()) continue;
        AnalyticsEvent event{(*value)["time"].doubleValue(), (*value)["event"].text(), std::nullopt};
        if ((*value)["label"].isText()) event.label = (*value)["label"].text();
        result.push_back(std::move(event));
    }
    return result;
}

}  // namespace platform
