#include "platform/foundation/Paths.h"

#include <cstdlib>
#include <mutex>

namespace platform::paths {
namespace fs = std::filesystem;
namespace {

std::mutex pathsMutex;  // set by the main thread, read by any

fs::path defaultHome() {
    if (const char* env = std::getenv("TAVO_HOME"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "tavo";
    const char* user = std::getenv("HOME");
    return fs::path(user ? user : "/tmp") / ".local/share/tavo";
}

fs::path& homeSlot() {
    static fs::path slot = defaultHome();
    return slot;
}

fs::path defaultResources() {
    if (const char* env = std::getenv("TAVO_RESOURCES"); env && *env) return env;
    if (const char* src = std::getenv("TAVO_SOURCE_DIR"); src && *src) return fs::path(src) / "resources";
#ifdef TAVO_SOURCE_DIR_DEFAULT
    return fs::path(TAVO_SOURCE_DIR_DEFAULT) / "resources";
#else
    return fs::current_path() / "resources";
#endif
}

fs::path& resourcesSlot() {
    static fs::path slot = defaultResources();
    return slot;
}

fs::path ensured(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

}  // namespace

fs::path home() {
    std::lock_guard lock(pathsMutex);
    return ensured(homeSlot());
}

void setHome(const fs::path& home) {
    std::lock_guard lock(pathsMutex);
    homeSlot() = home;
}

fs::path documents() { return ensured(home() / "Documents"); }
fs::path library() { return ensured(home() / "Library"); }
fs::path caches() { return ensured(home() / "Library" / "Caches"); }
fs::path documentation() { return ensured(home() / "Library" / "Documentation"); }
fs::path preferences() { return ensured(home() / "Library" / "Preferences"); }
fs::path tmp() { return ensured(home() / "tmp"); }

fs::path resources() {
    std::lock_guard lock(pathsMutex);
    return resourcesSlot();
}

void setResources(const fs::path& folder) {
    std::lock_guard lock(pathsMutex);
    resourcesSlot() = folder;
}

bool isInside(const fs::path& candidate, const fs::path& folder) {
    std::error_code ec;
    fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    fs::path full = fs::weakly_canonical(candidate.is_absolute() ? candidate : folder / candidate, ec);
    if (ec) return false;
    auto [baseEnd, fullIt] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    return baseEnd == base.end() && full != base;
}

}  // namespace platform::paths
