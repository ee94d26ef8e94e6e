#pragma once
// Interim form until the platform's Device, Bundle and reachability land: the device and
// build facts the client describes itself with, as settings of this process.

#include <optional>
#include <string>

namespace tavo {

struct DeviceFacts {
    std::string model = "iPhone";
    std::string systemName = "iPhone OS";
    std::string systemVersion = "7.0";
    double screenWidth = 320;  // points
    double screenHeight = 568;
    double screenScale = 2;
    bool hasMainScreen = true;
    std::optional<std::string> channelId;  // the bundle's "ChannelId"
    std::string bundleVersion = "1.0";     // the bundle's "CFBundleVersion"
    std::optional<std::string> mobileCountryCode;
    std::optional<std::string> mobileNetworkCode;
    std::optional<std::string> macAddress;  // "AA:BB:CC:DD:EE:FF"
    std::string advertisingId;
    int reachabilityStatus = 2;  // 0 none, 1 cellular, 2 Wi-Fi
};

class ClientDevice {
public:
    // The facts of this process: read once from the machine, then as a test set them.
    static DeviceFacts facts();
    static void setFacts(DeviceFacts facts);
};

}  // namespace tavo
