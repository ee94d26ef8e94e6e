#pragma once
// The app's bundle: the resources folder, the Info values and the string table.
//
// Info values come from resources/Info.json ("CFBundleIdentifier", "CFBundleVersion",
// "CFBundleShortVersionString", "ChannelId" ...); the string table from
// resources/strings/zh-Hans.json (localisation key → text). Both are read once, when the
// instance is made; a test that points paths::setResources() elsewhere calls
// platform::testing::resetWorld() to get a bundle of the new folder. Main thread.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform {

class Bundle {
public:
    static std::shared_ptr<Bundle> main();

    Bundle();  // the bundle of paths::resources()
    explicit Bundle(std::filesystem::path resources);

    const std::filesystem::path& resourcePath() const { return resources_; }

    const Dictionary& infoDictionary() const { return info_; }
    // An Info value (nil when absent).
    const Value& infoValue(std::string_view key) const { return info_.get(key); }
    std::string bundleIdentifier() const;  // "CFBundleIdentifier"
    std::string version() const;           // "CFBundleVersion", the build
    std::string shortVersion() const;      // "CFBundleShortVersionString"
    // Tests: change an Info value for this instance (nil removes it).
    void setInfoValue(std::string_view key, Value value) { info_.set(key, std::move(value)); }

    // The text of a localisation key; the key itself when the table lacks it.
    std::string localizedString(std::string_view key) const;

    // resources/<name>[.<type>] when it exists; never a path outside the resources folder.
    std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type = {}) const;

private:
    std::filesystem::path resources_;
    Dictionary info_;
    Dictionary strings_;
};

}  // namespace platform
