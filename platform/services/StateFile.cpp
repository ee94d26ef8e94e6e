#include "platform/services/StateFile.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace platform {
namespace fs = std::filesystem;

StateFile StateFile::named(std::string_view name) {
    fs::path folder = paths::library() / "Services";
    // A folder that cannot be made shows as the state file's failed write, which says so.
    (void)FileSystem::createDirectory(folder);
    return StateFile(folder / (std::string(name) + ".json"));
}

Result<Value> StateFile::read() const {
    auto text = FileSystem::readText(path_);
    if (!text) return text.error();
    auto value = json::parse(text.value());
    if (!value) {
        logWarning("services", "ignoring unreadable state file " + path_.filename().string());
        return Error{"json", 1, "not JSON: " + path_.filename().string()};
    }
    return std::move(*value);
}

Result<void> StateFile::write(const Value& value) const {
    // Some of these states are private (the device token): only the user reads them.
    auto written = FileSystem::replaceAtomically(path_, json::write(value), 0600);
    if (!written)
        logError("services",
                 "cannot write state file " + path_.filename().string() + ": " + written.error().description());
    return written;
}

}  // namespace platform
