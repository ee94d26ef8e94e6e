/*
 * Loads two JSON tables from a resources folder on construction and answers lookups from memory
 * afterwards. A table that cannot be read, or is not a dictionary, is logged and becomes empty, so
 * construction carries on and lookups meet absent entries. Resource paths are the exception: each
 * request checks the disk again.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"

namespace platform {
namespace {

constexpr std::string_view kLocalization = "zh-Hans";

Dictionary readTable(const std::filesystem::path& path) {
    auto text = FileSystem::readText(path);
    if (!text) {
        logWarning("bundle", text.error().message);
        return {};
    }
    auto parsed = json::parse(*text);
    if (!parsed || !parsed->isDictionary()) {
        logWarning("bundle", "not a JSON dictionary: " + path.string());
        return {};
    }
    return parsed->dictionary();
}

}  // namespace

std::shared_ptr<Bundle> Bundle::main() { return sharedInstance<Bundle>(); }

Bundle::Bundle() : Bundle(paths::resources()) {}

// Members are initialised in declaration order, so resources_ must stay declared ahead of the two
// tables whose paths are built from it.
Bundle::Bundle(std::filesystem::path resources)
    : resources_(std::move(resources)),
      info_(readTable(resources_ / "Info.json")),
      strings_(readTable(resources_ / "strings" / (std::string(kLocalization) + ".json"))) {}

std::string Bundle::bundleIdentifier() const { return infoValue("CFBundleIdentifier").stringValue(); }
std::string Bundle::version() const { return infoValue("CFBundleVersion").stringValue(); }
std::string Bundle::shortVersion() const { return infoValue("CFBundleShortVersionString").stringValue(); }

std::string Bundle::localizedString(std::string_view key) const {
    const Value& text = strings_.get(key);
    // An entry that exists but is not text also gives back the key.
    return text.isText() ? text.text() : std::string(key);
}

std::optional<std::filesystem::path> Bundle::pathForResource(std::string_view name, std::string_view type) const {
    if (name.empty()) return std::nullopt;
    std::string fileName(name);
    if (!type.empty()) fileName += "." + std::string(type);
    std::filesystem::path candidate = resources_ / fileName;
    // A name that leads out of the folder gets the same nullopt as a missing file.
    if (!paths::isInside(candidate, resources_) || !FileSystem::exists(candidate)) return std::nullopt;
    return candidate;
}

}  // namespace platform
