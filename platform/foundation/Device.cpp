/*
 * Fills the device's facts from Config when the object is made, after which the setters may
 * replace them. The two identifiers are instead looked up in a property list at each call, and
 * made and saved when absent. The hardware address is also read anew at each call, from the
 * configured interface first and then from the others in name order.
 */
#include "platform/foundation/Device.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/Config.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Text.h"

namespace platform {
namespace {

constexpr const char* kIdentityFile = "DeviceIdentity.plist";

std::string makeUuid() {
    // Sixteen bytes give 32 hex digits, cut below into groups of 8, 4, 4, 4 and 12. Byte 6 opens
    // the third group, so that group starts with 4: 0xAB becomes 0x4B. Byte 8 opens the fourth,
    // which starts with 8, 9, A or B.
    Bytes b = randomBytes(16);
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4: random
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string hex = hexText(b);
    std::string uuid = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
                       "-" + hex.substr(20);
    std::transform(uuid.begin(), uuid.end(), uuid.begin(), [](unsigned char c) { return std::toupper(c); });
    return uuid;
}

std::string makeOpenIdentifier() { return hexText(randomBytes(20)); }

// "aa:bb:..." of sysfs as the platform wrote addresses; nothing for a missing or zero one.
std::optional<std::string> readAddress(const std::filesystem::path& file) {
    auto text = FileSystem::readText(file);
    if (!text) return std::nullopt;
    // The trim drops the line end, which would otherwise make the last part three characters long
    // and have it refused.
    std::vector<std::string> parts = split(trimmed(*text), ":");
    if (parts.size() != 6) return std::nullopt;
    std::string out;
    bool allZero = true;
    for (const std::string& part : parts) {
        if (part.size() != 2 || !std::isxdigit(static_cast<unsigned char>(part[0])) ||
            !std::isxdigit(static_cast<unsigned char>(part[1])))
            return std::nullopt;
        if (part != "00") allZero = false;
        if (!out.empty()) out += ':';
        for (char c : part) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (allZero) return std::nullopt;
    return out;
}

}  // namespace

std::shared_ptr<Device> Device::current() { return sharedInstance<Device>(); }

Device::Device() {
    const Config& config = Config::shared();
    model_ = config.text("device.model", "TavoDesktop");
    systemName_ = config.text("device.systemName", "Linux");
    systemVersion_ = config.text("device.systemVersion", "7.0");
    // Only 480 selects the shorter screen; any other configured height falls back to 568.
    screenSize_.height = config.integer("device.screenHeight", 568) == 480 ? 480 : 568;
    mobileCountryCode_ = config.text("device.mcc");
    mobileNetworkCode_ = config.text("device.mnc");
    interface_ = config.text("device.interface");
}

void Device::setCarrier(std::string mobileCountryCode, std::string mobileNetworkCode) {
    mobileCountryCode_ = std::move(mobileCountryCode);
    mobileNetworkCode_ = std::move(mobileNetworkCode);
}

// Returns the text kept under `key`, or calls `make` and saves its result. Both identifiers share
// one file and this is an unlocked read, change and write, so calls must not overlap.
std::string Device::storedIdentifier(const char* key, std::string (*make)()) {
    std::filesystem::path file = paths::library() / kIdentityFile;
    // A missing or unreadable file counts as holding nothing, which leads to a new identifier.
    Value stored = FileSystem::exists(file) ? PropertyList::readFile(file).valueOr(Value()) : Value();
    if (const Value& known = stored[key]; known.isText() && !known.text().empty()) return known.text();
    std::string made = make();
    // Starts from what was stored, so saving one identifier keeps the other.
    Dictionary identity = stored.dictionary();
    identity.set(key, made);
    // The file is readable and writable by its owner only. If saving fails the caller still gets
    // an identifier, but the next call makes a different one.
    if (auto saved = PropertyList::writeFile(file, Value(identity), PropertyList::Format::Binary, 0600); !saved)
        logError("device", "cannot keep the device identity: " + saved.error().message);
    return made;
}

std::string Device::advertisingIdentifier() { return storedIdentifier("advertisingIdentifier", makeUuid); }
std::string Device::openDeviceIdentifier() { return storedIdentifier("openDeviceIdentifier", makeOpenIdentifier); }

std::optional<std::string> Device::macAddress() const {
    // A configured name is one folder of the interfaces folder, never a path elsewhere
    // (the entries there are links into /sys/devices, so the name itself is checked).
    bool plainName = !interface_.empty() && interface_ != "." && interface_ != ".." && !contains(interface_, "/");
    if (plainName) {
        // A configured interface without a usable address is not an error: the search below takes
        // over.
        if (auto address = readAddress(networkFolder_ / interface_ / "address")) return address;
    }
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no entries, and the result is
    // then nothing.
    for (const auto& entry : std::filesystem::directory_iterator(networkFolder_, ec))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes the choice repeatable, with eth0 tried before
    // wlan0.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name == "lo") continue;
        if (auto address = readAddress(networkFolder_ / name / "address")) return address;
    }
    return std::nullopt;
}

}  // namespace platform
