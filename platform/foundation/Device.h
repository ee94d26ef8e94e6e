#pragma once
// Facts about the device, as settings: what the phone's system reported is configuration
// here (Config keys "device.*", TAVO_DEVICE_* in the environment) and tests set it directly.
//
//   device.model          "TavoDesktop"   model name
//   device.systemName     "Linux"         system name
//   device.systemVersion  "7.0"           system version text (screens branch on it)
//   device.screenHeight   568             points; 480 for the shorter screen
//   device.mcc, device.mnc ""             carrier codes (no telephony: empty)
//   device.interface      ""              network interface of the hardware address;
//                                         empty or missing: the first non-loopback
//                                         interface (by name) that has one
//
// The screen is 320 points wide at scale 2. The advertising identifier (UUID form) and
// the open device identifier (40 hex digits) are random, made once per install and kept in
// Library/DeviceIdentity.plist. Main thread.
//
// The figures the system keeps (memory, disk space, the processor, this process's threads)
// are read here and nowhere else, from the proc folder (/proc; tests point it at a folder
// laid out the same way); zeros or nothing when the system refuses the question.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ScreenSize {
    double width = 320;
    double height = 568;
    bool operator==(const ScreenSize&) const = default;
};

class Device {
public:
    static std::shared_ptr<Device> current();  // dropped by platform::testing::resetWorld()

    Device();  // reads the settings from Config

    const std::string& model() const { return model_; }
    void setModel(std::string model) { model_ = std::move(model); }
    const std::string& systemName() const { return systemName_; }
    void setSystemName(std::string name) { systemName_ = std::move(name); }
    const std::string& systemVersion() const { return systemVersion_; }
    void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }

    ScreenSize screenSize() const { return screenSize_; }  // points
    void setScreenSize(ScreenSize size) { screenSize_ = size; }
    double screenScale() const { return screenScale_; }
    void setScreenScale(double scale) { screenScale_ = scale; }

    const std::string& mobileCountryCode() const { return mobileCountryCode_; }
    const std::string& mobileNetworkCode() const { return mobileNetworkCode_; }
    void setCarrier(std::string mobileCountryCode, std::string mobileNetworkCode);

    // Upper-case UUID text, the same for the life of the install.
    std::string advertisingIdentifier();
    // 40 lower-case hex digits, the same for the life of the install.
    std::string openDeviceIdentifier();

    // "%02X:%02X:%02X:%02X:%02X:%02X" of the interface's hardware address; nothing when no
    // interface has one.
    std::optional<std::string> macAddress() const;
    void setNetworkInterface(std::string name) { interface_ = std::move(name); }
    // Tests: a folder laid out like /sys/class/net (one folder per interface with "address").
    void setNetworkFolder(std::filesystem::path folder) { networkFolder_ = std::move(folder); }

    // Bytes of memory available to start new work (MemAvailable); 0 when unknown.
    std::uint64_t freeMemory() const;
    void setFreeMemory(std::optional<std::uint64_t> bytes) { freeMemoryOverride_ = bytes; }

    struct MachineMemory {
        std::uint64_t totalBytes = 0;
        std::uint64_t freeBytes = 0;  // unused by anything, caches included
        std::uint64_t availableBytes = 0;
    };
    MachineMemory machineMemory() const;
    struct ProcessMemory {
        std::uint64_t residentBytes = 0;
        std::uint64_t virtualBytes = 0;
    };
    ProcessMemory processMemory() const;
    struct DiskSpace {
        std::uint64_t freeBytes = 0;  // what this user may still write
        std::uint64_t totalBytes = 0;
    };
    std::optional<DiskSpace> diskSpace(const std::filesystem::path& folder) const;
    // Tests set the free bytes every folder reports (a disk about to fill up), from any
    // thread while a download asks; none reads them.
    void setFreeDiskSpace(std::optional<std::uint64_t> bytes) { freeDiskOverride_ = bytes.value_or(kNoOverride); }
    // The processor's architecture name ("x86_64").
    static std::string machine();

    // Clock ticks a thread has run (user + system) and its start (ticks after boot).
    struct ThreadTicks {
        std::uint64_t busy = 0;
        std::uint64_t start = 0;
    };
    // From the text of a thread's stat file; nothing for a text that is not one.
    static std::optional<ThreadTicks> parseThreadStat(std::string_view stat);
    // This process's threads by id.
    std::map<std::string, ThreadTicks> threadTicks() const;
    double secondsSinceBoot() const;
    static double clockTicksPerSecond();
    void setProcFolder(std::filesystem::path folder) { procFolder_ = std::move(folder); }

private:
    std::string storedIdentifier(const char* key, std::string (*make)());

    std::string model_;
    std::string systemName_;
    std::string systemVersion_;
    ScreenSize screenSize_;
    double screenScale_ = 2;
    std::string mobileCountryCode_;
    std::string mobileNetworkCode_;
    std::string interface_;
    std::filesystem::path networkFolder_ = "/sys/class/net";
    std::optional<std::uint64_t> freeMemoryOverride_;
    static constexpr std::uint64_t kNoOverride = UINT64_MAX;
    std::atomic<std::uint64_t> freeDiskOverride_{kNoOverride};
    std::filesystem::path procFolder_ = "/proc";
};

}  // namespace platform
