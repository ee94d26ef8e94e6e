/*
 * Works out a server's start settings from the environment and the client's configuration, with a
 * fallback wherever a value is absent or does not read.
 */
#include "server/ServerOptions.h"

#include <cmath>
#include <cstdlib>

#include "platform/foundation/Config.h"
#include "platform/foundation/Crypto.h"
#include "server/TestDataFolders.h"

namespace server {

std::filesystem::path ServerOptions::defaultDataFolder() {
    std::filesystem::path cache;
    // A variable set to nothing counts as unset.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
        cache = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        cache = std::filesystem::path(home) / ".cache";
    } else {
        cache = std::filesystem::temp_directory_path();
    }
    return cache / "tavo" / "server-data";
}

int ServerOptions::defaultPort() {
    constexpr int kFallback = 8765;
    const std::string address = platform::Config::shared().text("server");
    const auto colon = address.rfind(':');
    if (colon == std::string::npos || address.find("://") == colon) return kFallback;
    // atoi stops at the first character that is not a digit, so "8080/" reads as 8080.
    const int port = std::atoi(address.c_str() + colon + 1);
    return port > 0 && port < 65536 ? port : kFallback;
}

bool ServerOptions::readReview(std::string_view text, std::optional<double>& delay) {
    if (text == "pending") {
        delay.reset();
        return true;
    }
    const std::string digits(text);
    char* end = nullptr;
    const double seconds = digits.empty() ? -1 : std::strtod(digits.c_str(), &end);
    // The number must fill the whole text, so "5s" is refused. For an empty text `end` stays null
    // and fails the same comparison.
    if (end != digits.c_str() + digits.size() || !std::isfinite(seconds) || seconds < 0) return false;
    delay = seconds;
    return true;
}

std::optional<double> ServerOptions::configuredReview() {
    constexpr double kFallbackSeconds = 5;
    std::optional<double> delay;
    if (!readReview(platform::Config::shared().text("standIn.review"), delay)) return kFallbackSeconds;
    return delay;
}

ServerOptions ServerOptions::forTests() {
    ServerOptions options;
    options.dataFolder = TestDataFolders::inUse(defaultDataFolder().parent_path() / "server-test-data");
    // The random part gives each call a state folder of its own.
    options.stateFolder =
        std::filesystem::temp_directory_path() / ("tavo-server-state-" + platform::hexText(platform::randomBytes(8)));
    options.stateIsScratch = true;
    options.reviewDelay.reset();
    return options;
}

}  // namespace server
