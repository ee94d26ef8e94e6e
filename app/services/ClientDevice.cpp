/*
 * Keeps one set of device facts for the process, filled on first use and handed out as copies. The
 * first access reads a hardware address and draws a random identifier; setFacts then replaces the
 * whole set under the mutex that facts() takes.
 */
#include "app/services/ClientDevice.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"

namespace tavo {
namespace {

// The hardware address of $TAVO_MAC_INTERFACE, else of the first interface that is not
// the loopback.
std::optional<std::string> readMacAddress() {
    namespace fs = std::filesystem;
    // With an error code passed in, a directory that cannot be opened gives an empty loop instead
    // of an exception, and the address stays unset.
    std::error_code ec;
    const char* wanted = std::getenv("TAVO_MAC_INTERFACE");
    for (const auto& entry : fs::directory_iterator("/sys/class/net", ec)) {
        const std::string name = entry.path().filename().string();
        if (wanted ? name != wanted : name == "lo") continue;
        std::ifstream file(entry.path() / "address");
        std::string address;
        // Six pairs of hex digits and five colons make 17 characters; an address of another length
        // or of zeros only moves the search on.
        if (std::getline(file, address) && address.size() == 17 && address != "00:00:00:00:00:00") {
            for (char& c : address) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return address;
        }
    }
    return std::nullopt;
}

std::string randomUuid() {
    // 16 bytes give 32 hex digits, cut 8-4-4-4-12.
    const std::string hex = platform::hexText(platform::randomBytes(16));
    std::string uuid = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
                       hex.substr(16, 4) + "-" + hex.substr(20, 12);
    for (char& c : uuid) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return uuid;
}

std::mutex factsMutex;  // set by tests on the main thread, read by request builders

DeviceFacts& factsSlot() {
    static DeviceFacts facts = [] {
        DeviceFacts f;
        f.macAddress = readMacAddress();
        f.advertisingId = randomUuid();
        return f;
    }();
    return facts;
}

}  // namespace

DeviceFacts ClientDevice::facts() {
    std::lock_guard lock(factsMutex);
    return factsSlot();
}

void ClientDevice::setFacts(DeviceFacts facts) {
    std::lock_guard lock(factsMutex);
    factsSlot() = std::move(facts);
}

}  // namespace tavo
