/*
 * Checks what the device object reports: fixed facts, identifiers, hardware address, memory and
 * thread figures. The tests swap its sources for files under the temporary home, laid out like the
 * Linux network and proc folders, or set values on it directly. Device::current() hands out shared
 * state, so a value set through one handle is seen through the next, until resetWorld() makes the
 * device start again from configuration and stored files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>

#include "platform/foundation/Config.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileSystem.h"
#include "TemporaryHome.h"

using namespace platform;

class DeviceTest : public platform::testing::TemporaryHome {
protected:
    // Lays out one folder per interface with an address file inside; the line break at the end
    // must not show up in the address read back. A failed ASSERT here leaves only this helper, not
    // the calling test.
    void addInterface(const std::string& name, const std::string& address) {
        ASSERT_TRUE(FileSystem::createDirectory(interfaces / name));
        ASSERT_TRUE(FileSystem::writeFile(interfaces / name / "address", address + "\n"));
    }
    // A placeholder until SetUp points it below the temporary home, which is not used before the
    // base SetUp has run.
    std::filesystem::path interfaces = std::filesystem::temp_directory_path();
    void SetUp() override {
        TemporaryHome::SetUp();
        interfaces = home / "net";
    }
};

TEST_F(DeviceTest, DefaultFacts) {
    auto device = Device::current();
    EXPECT_EQ(device->model(), "TavoDesktop");
    EXPECT_EQ(device->systemVersion(), "7.0");
    EXPECT_FALSE(device->systemName().empty());
    EXPECT_EQ(device->screenSize(), (ScreenSize{320, 568}));
    EXPECT_EQ(device->screenScale(), 2);
    EXPECT_EQ(device->mobileCountryCode(), "");
    EXPECT_EQ(device->mobileNetworkCode(), "");
}

TEST_F(DeviceTest, ShorterScreenFromConfig) {
    Config::shared().set("device.screenHeight", 480);
    // The screen height is taken up when the device is made anew, so each change of the
    // configuration is followed by a reset.
    platform::testing::resetWorld();
    EXPECT_EQ(Device::current()->screenSize(), (ScreenSize{320, 480}));
    // The configured value survives resetWorld(), so it is cleared by hand with a nil value, which
    // brings back the default height of 568.
    Config::shared().set("device.screenHeight", Value());
    platform::testing::resetWorld();
    EXPECT_EQ(Device::current()->screenSize().height, 568);
}

TEST_F(DeviceTest, IdentifiersAreMadeOncePerInstall) {
    auto device = Device::current();
    std::string advertising = device->advertisingIdentifier();
    std::string open = device->openDeviceIdentifier();
    // The pattern is that of a random (version 4) UUID in capitals: the fixed 4 is the version
    // digit, and 8, 9, A or B opens the variant group.
    EXPECT_TRUE(std::regex_match(advertising,
                                 std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << advertising;
    EXPECT_TRUE(std::regex_match(open, std::regex("[0-9a-f]{40}"))) << open;
    EXPECT_TRUE(FileSystem::exists(paths::library() / "DeviceIdentity.plist"));

    // The reset drops what is held in memory, so equal identifiers afterwards must come from the
    // stored file.
    platform::testing::resetWorld();
    EXPECT_EQ(Device::current()->advertisingIdentifier(), advertising);
    EXPECT_EQ(Device::current()->openDeviceIdentifier(), open);

    // A new home has no identity file yet, so both identifiers have to be made afresh.
    paths::setHome(home / "another-install");
    platform::testing::resetWorld();
    EXPECT_NE(Device::current()->advertisingIdentifier(), advertising);
    EXPECT_NE(Device::current()->openDeviceIdentifier(), open);
}

TEST_F(DeviceTest, HardwareAddressOfTheChosenInterface) {
    auto device = Device::current();
    device->setNetworkFolder(interfaces);
    EXPECT_FALSE(device->macAddress());  // no interfaces at all

    addInterface("lo", "00:00:00:00:00:00");
    addInterface("eth0", "aa:bb:cc:0d:0e:0f");
    addInterface("docker0", "00:00:00:00:00:00");  // no address of its own
    addInterface("wlan0", "02:1a:2b:3c:4d:5e");
    addInterface("bad", "zz:bb");
    // An empty name means no choice. By name the folders run bad, docker0, eth0, lo, wlan0: the
    // first has a malformed address and docker0 only zeros, so eth0 is taken.
    device->setNetworkInterface("");
    EXPECT_EQ(device->macAddress(), "AA:BB:CC:0D:0E:0F");  // first by name with an address
    device->setNetworkInterface("wlan0");
    EXPECT_EQ(device->macAddress(), "02:1A:2B:3C:4D:5E");
    // Each unusable choice falls back to eth0. The path "../net/wlan0" would lead to a real
    // address file if it were followed, so getting eth0 shows that it is not.
    for (const char* name : {"en0", "../net/wlan0", "bad", ".."}) {
        device->setNetworkInterface(name);
        EXPECT_EQ(device->macAddress(), "AA:BB:CC:0D:0E:0F") << name;
    }
}

TEST_F(DeviceTest, FreeMemoryFromTheSystemOrATest) {
    auto device = Device::current();
    EXPECT_GT(device->freeMemory(), 0u);
    device->setFreeMemory(12'582'911);
    EXPECT_EQ(device->freeMemory(), 12'582'911u);
    // Clearing the override returns to the system's own figure.
    device->setFreeMemory(std::nullopt);
    EXPECT_GT(device->freeMemory(), 0u);
}

TEST(DeviceFiguresTest, ThreadStatLines) {
    // Field 2 may hold blanks and parentheses; 14 and 15 are user and system ticks, 22 the start.
    const auto ticks =
        Device::parseThreadStat("4242 (media (decode) 1) S 1 2 3 4 5 6 7 8 9 10 120 30 0 0 20 0 1 0 777 0 0");
    // The name ends at the last closing parenthesis, and the state letter S after it is field 3.
    // Fields 14 and 15 are then 120 and 30, together 150 busy ticks, and field 22 is 777.
    ASSERT_TRUE(ticks);
    EXPECT_EQ(ticks->busy, 150u);
    EXPECT_EQ(ticks->start, 777u);
    EXPECT_FALSE(Device::parseThreadStat("4242 (cut short) S 1 2"));
    EXPECT_FALSE(Device::parseThreadStat("no parentheses"));
    // A tick count that is not wholly digits makes the whole line unusable instead of being read
    // as 1.
    EXPECT_FALSE(Device::parseThreadStat("1 (x) S 1 2 3 4 5 6 7 8 9 10 1x0 30 0 0 20 0 1 0 777"));
}

TEST_F(DeviceTest, MemoryAndThreadsFromTheProcFolder) {
    auto proc = home / "proc";
    std::filesystem::create_directories(proc / "self" / "task" / "7");
    std::filesystem::create_directories(proc / "self" / "task" / "8");
    ASSERT_TRUE(FileSystem::writeFile(proc / "meminfo",
                                      "MemTotal:       16000 kB\nMemFree:  4000 kB\nMemAvailable:   9000 kB\n"));
    ASSERT_TRUE(FileSystem::writeFile(proc / "self" / "statm", "300 200 10 1 0 50 0\n"));
    ASSERT_TRUE(FileSystem::writeFile(proc / "uptime", "1234.50 999.00\n"));
    ASSERT_TRUE(FileSystem::writeFile(proc / "self" / "task" / "7" / "stat",
                                      "7 (main) S 1 2 3 4 5 6 7 8 9 10 100 20 0 0 20 0 1 0 50 0 0\n"));
    auto device = Device::current();
    device->setProcFolder(proc);
    const auto machine = device->machineMemory();
    EXPECT_EQ(machine.totalBytes, 16000u * 1024);
    EXPECT_EQ(machine.freeBytes, 4000u * 1024);
    // Free memory for the app follows MemAvailable, 9000 kB, while the machine's free figure above
    // is MemFree, 4000 kB.
    EXPECT_EQ(device->freeMemory(), 9000u * 1024);
    const auto process = device->processMemory();
    // The figures in statm are pages, total size first and resident size second, so the expected
    // bytes depend on the page size of the machine running the test.
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    EXPECT_EQ(process.residentBytes, 200 * page);
    EXPECT_EQ(process.virtualBytes, 300 * page);
    EXPECT_EQ(device->secondsSinceBoot(), 1234.5);
    const auto threads = device->threadTicks();  // thread 8 has no stat file: it ended
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads.at("7").busy, 120u);

    // Without the proc folder the figures are zero or empty instead of an error. Disk space
    // depends on the path it is given, so it still works for the home.
    device->setProcFolder(home / "nowhere");
    EXPECT_EQ(device->machineMemory().totalBytes, 0u);
    EXPECT_EQ(device->processMemory().residentBytes, 0u);
    EXPECT_TRUE(device->threadTicks().empty());
    EXPECT_TRUE(device->diskSpace(home));
    EXPECT_FALSE(device->diskSpace(home / "nowhere"));
}

TEST_F(DeviceTest, SettableFromTests) {
    auto device = Device::current();
    device->setSystemVersion("6.1");
    device->setCarrier("460", "01");
    device->setScreenSize({320, 480});
    EXPECT_EQ(Device::current()->systemVersion(), "6.1");
    EXPECT_EQ(Device::current()->mobileCountryCode() + Device::current()->mobileNetworkCode(), "46001");
    EXPECT_EQ(Device::current()->screenSize().height, 480);
    // Values set by a test last until this reset, after which the default version is back.
    platform::testing::resetWorld();
    EXPECT_EQ(Device::current()->systemVersion(), "7.0");
}
