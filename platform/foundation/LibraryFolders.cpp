#include "platform/foundation/LibraryFolders.h"

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace platform {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The folder is made here, private as every folder of the home (the libraries would make
// it readable by all).
void pointAt(const char* name, const std::filesystem::path& folder) {
    logIfFailed("paths", "cannot create a library's folder", FileSystem::createDirectory(folder));
    ::setenv(name, folder.c_str(), 1);
}

}  // namespace

void keepLibraryFilesInHome() {
    if (!isSet("MESA_SHADER_CACHE_DIR")) pointAt("MESA_SHADER_CACHE_DIR", paths::caches() / "mesa_shader_cache");
    // A session's runtime folder holds its sound server's socket, so it is left alone; with
    // none there is no session server to reach, and the client library's own folder goes
    // into the home instead of beside the user's settings.
    if (!isSet("XDG_RUNTIME_DIR") && !isSet("PULSE_RUNTIME_PATH"))
        pointAt("PULSE_RUNTIME_PATH", paths::tmp() / "pulse");
}

}  // namespace platform
