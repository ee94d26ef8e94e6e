/*
 * Turns a file name into a path in the caches folder and runs one file operation on it. Each
 * operation goes through pathForName first and gives its own failure answer when that yields no
 * path. The modification date links two of them: store stamps it, and expired measures the age
 * from it.
 */
#include "app/services/CacheFiles.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace tavo {
using platform::Date;
using platform::FileSystem;

std::optional<std::string> CacheFiles::pathForName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return std::nullopt;
    return (platform::paths::caches() / name).string();
}

bool CacheFiles::store(const std::string& name, const platform::Bytes& contents) {
    auto path = pathForName(name);
    // The date is set only once the contents are replaced, so a false result can still leave the
    // new contents in place.
    return path && FileSystem::replaceAtomically(*path, contents).ok() &&
           FileSystem::setModificationDate(*path, Date::now()).ok();
}

std::string CacheFiles::text(const std::string& name) {
    auto path = pathForName(name);
    if (!path) return {};
    return FileSystem::readText(*path).valueOr({});
}

std::optional<platform::Bytes> CacheFiles::data(const std::string& name) {
    auto path = pathForName(name);
    if (!path) return std::nullopt;
    auto data = FileSystem::readFile(*path);
    if (!data.ok()) return std::nullopt;
    return *data;
}

bool CacheFiles::expired(const std::string& name, double seconds) {
    auto path = pathForName(name);
    if (!path) return true;
    auto modified = FileSystem::modificationDate(*path);
    if (!modified.ok()) return true;
    // With 60 seconds, a file dated 59 seconds ago stays, while one dated exactly 60 seconds ago
    // is due.
    if (*modified > Date::now().addingSeconds(-seconds)) return false;
    // A failed delete is only logged, so the file may remain after a true.
    platform::logIfFailed("cache", "cannot remove an expired file", FileSystem::removeItem(*path));
    return true;
}

bool CacheFiles::exists(const std::string& name) {
    auto path = pathForName(name);
    return path && FileSystem::exists(*path);
}

bool CacheFiles::remove(const std::string& name) {
    auto path = pathForName(name);
    if (!path || !FileSystem::exists(*path)) return true;
    return FileSystem::removeItem(*path).ok();
}

}  // namespace tavo
