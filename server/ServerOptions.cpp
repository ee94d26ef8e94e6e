#include "server/ServerOptions.h"

#include <cstdlib>

namespace server {

std::filesystem::path ServerOptions::defaultDataFolder() {
    std::filesystem::path cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
        cache = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        cache = std::filesystem::path(home) / ".cache";
    } else {
        cache = std::filesystem::temp_directory_path();
    }
    return cache / "tavo" / "server-data";
}

ServerOptions ServerOptions::forTests() {
    ServerOptions options;
    options.dataFolder = defaultDataFolder().parent_path() / "server-test-data";
    return options;
}

}  // namespace server
