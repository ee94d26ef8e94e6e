#include "platform/foundation/Paths.h"

#include <sys/stat.h>

#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/SourceFolder.h"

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
    return sourceFolder() / "resources";
}

fs::path& resourcesSlot() {
    static fs::path slot = defaultResources();
    return slot;
}

fs::path ensured(const fs::path& p) {
    (void)FileSystem::createDirectory(p);  // a folder that cannot be made fails at its first use
    return p;
}

std::set<fs::path>& foldersMadePrivate() {  // guarded by pathsMutex
    static std::set<fs::path> folders;
    return folders;
}

// The sandbox's own folders are the user's alone whatever an earlier version left: each is
// made private once per run. The home itself is made private only when it is made here,
// since a folder the user named may hold other things of theirs.
fs::path privateFolder(const fs::path& folder) {
    ensured(folder);
    {
        std::lock_guard lock(pathsMutex);
        if (!foldersMadePrivate().insert(folder).second) return folder;
    }
    ::chmod(folder.c_str(), FileSystem::kPrivateFolderMode);
    return folder;
}

}  // namespace

fs::path home() {
    std::lock_guard lock(pathsMutex);
    return ensured(homeSlot());
}

void setHome(const fs::path& home) {
    std::lock_guard lock(pathsMutex);
    homeSlot() = home;
    foldersMadePrivate().clear();
}

fs::path documents() { return privateFolder(home() / "Documents"); }
fs::path library() { return privateFolder(home() / "Library"); }
fs::path caches() { return ensured(library() / "Caches"); }
fs::path documentation() { return ensured(library() / "Documentation"); }
fs::path preferences() { return ensured(library() / "Preferences"); }
fs::path tmp() { return privateFolder(home() / "tmp"); }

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
