#include <gtest/gtest.h>

#include <regex>

#include "platform/foundation/Config.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileSystem.h"
#include "TemporaryHome.h"

using namespace platform;

class DeviceTest : public platform::testing::TemporaryHome {
protected:
    void addInterface(const std::string& name, const std::string& address) {
        ASSERT_TRUE(FileSystem::createDirectory(interfaces / name));
        ASSERT_TRUE(FileSystem::writeFile(interfaces / name / "address", address + "\n"));
    }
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
    platform::testing::resetWorld();
    EXPECT_EQ(Device::current()->screenSize(), (ScreenSize{320, 480}));
    Config::shared().set("device.screenHeight", Value());
    platform::testing::resetWorld();
    EXPECT_EQ(Device::current()->screenSize().height, 568);
}

TEST_F(DeviceTest, IdentifiersAreMadeOncePerInstall) {
    auto device = Device::current();
    std::string advertising = device->advertisingIdentifier();
    std::string open = device->openDeviceIdentifier();
    EXPECT_TRUE(std::regex_match(advertising, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << advertising;
    EXPECT_TRUE(std::regex_match(open, std::regex("[0-9a-f]{40}"))) << open;
    EXPECT_TRUE(FileSystem::exists(paths::library() / "DeviceIdentity.plist"));

    platform::testing::resetWorld();
    EXPECT_EQ(Device::current()->advertisingIdentifier(), advertising);
    EXPECT_EQ(Device::current()->openDeviceIdentifier(), open);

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
    device->setNetworkInterface("");
    EXPECT_EQ(device->macAddress(), "AA:BB:CC:0D:0E:0F");  // first by name with an address
    device->setNetworkInterface("wlan0");
    EXPECT_EQ(device->macAddress(), "02:1A:2B:3C:4D:5E");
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
    device->setFreeMemory(std::nullopt);
    EXPECT_GT(device->freeMemory(), 0u);
}

TEST_F(DeviceTest, SettableFromTests) {
    auto device = Device::current();
    device->setSystemVersion("6.1");
    device->setCarrier("460", "01");
    device->setScreenSize({320, 480});
    EXPECT_EQ(Device::current()->systemVersion(), "6.1");
    EXPECT_EQ(Device::current()->mobileCountryCode() + Device::current()->mobileNetworkCode(), "46001");
    EXPECT_EQ(Device::current()->screenSize().height, 480);
    platform::testing::resetWorld();
    EXPECT_EQ(Device::current()->systemVersion(), "7.0");
}
