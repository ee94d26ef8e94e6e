/*
 * Keeps a log of named events as JSON lines in a file that is opened, appended to and closed for
 * each line. start and both event methods build a dictionary and pass it to append, which also
 * moves a full file aside; events reads the files back from disk, so it includes earlier runs.
 * Recording does not depend on start having been called.
 */
#include "platform/services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"
#include "platform/services/CrashReporter.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// Creates the folder on each call, so asking for a path also makes its folder. A failure is only
// logged here; the path is returned all the same.
fs::path analyticsFolder() {
    fs::path folder = paths::library() / "Analytics";
    logIfFailed("analytics", "cannot create the events folder", FileSystem::createDirectory(folder));
    return folder;
}

// A missing file simply yields no lines. Lines without a text "event" are skipped, and that
// includes the ones start writes.
void readEvents(const fs::path& path, std::vector<AnalyticsEvent>& into) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        auto value = json::parse(line);
        if (!value || !(*value)["event"].isText()) continue;
        AnalyticsEvent event{(*value)["time"].doubleValue(), (*value)["event"].text(), std::nullopt};
        if ((*value)["label"].isText()) event.label = (*value)["label"].text();
        into.push_back(std::move(event));
    }
}

}  // namespace

std::shared_ptr<Analytics> Analytics::sharedInstance() { return platform::sharedInstance<Analytics>(); }

std::string Analytics::configuredAppKey() { return Config::shared().text("keys.analytics"); }

fs::path Analytics::eventsPath() { return analyticsFolder() / "events.jsonl"; }

fs::path Analytics::previousEventsPath() { return analyticsFolder() / "events.1.jsonl"; }

void Analytics::start(std::string appKey, int reportPolicy, std::string channelId, std::string appVersion,
                      bool crashReports) {
    // Replaces the settings of an earlier start. From here on the values are read from settings_,
    // as the parameters have been moved from.
    settings_ =
        AnalyticsSettings{std::move(appKey), reportPolicy, std::move(channelId), std::move(appVersion), crashReports};
    // Only a warning: the service counts as started and records as usual.
    if (settings_->appKey.empty()) logWarning("analytics", "started without an app key");
    if (crashReports) CrashReporter::install(analyticsFolder() / "crashes.jsonl");
    Dictionary start{{"appVersion", settings_->appVersion},
                     {"channel", settings_->channelId},
                     {"reportPolicy", settings_->reportPolicy},
                     {"crashReports", settings_->crashReports}};
    append({{"time", Clock::current().wallTime()}, {"start", std::move(start)}});
}

void Analytics::event(const std::string& name) { append({{"time", Clock::current().wallTime()}, {"event", name}}); }

void Analytics::event(const std::string& name, const std::string& label) {
    append({{"time", Clock::current().wallTime()}, {"event", name}, {"label", label}});
}

// The size is checked before writing, so a file may pass the limit by its last line: with a limit
// of 100 bytes, a file of 90 takes a line of 30, and the next call moves it aside. When file_size
// fails it returns the largest value, so without the test of ec a missing file would look full.
void Analytics::append(const Dictionary& line) {
    fs::path path = eventsPath();
    std::error_code ec;
    if (fs::file_size(path, ec) >= fileLimit_ && !ec) fs::rename(path, previousEventsPath(), ec);
    // The user's own actions: private, as everything under the home.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, FileSystem::kPrivateFileMode);
    const std::string text = json::write(Value(line)) + '\n';
    // Line and line feed go out in one write. A short write counts as a failure, which is logged
    // and not reported to the caller.
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) ::close(fd);
    if (!written) logError("analytics", "cannot record an event");
}

std::vector<AnalyticsEvent> Analytics::events() const {
    std::vector<AnalyticsEvent> result;
    // The older file first, which keeps the events in order.
    readEvents(previousEventsPath(), result);
    readEvents(eventsPath(), result);
    return result;
}

}  // namespace platform
