/*
 * Checks the main bundle: values from the Info table, localized strings, resource paths, and what
 * remains when both tables are unusable. The tests share one process-wide resource folder and one
 * bundle reached through Bundle::main(). The test of broken tables points the folder elsewhere and
 * resets the world before asking for the bundle again, and the fixture puts the folder back
 * afterwards.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "TemporaryHome.h"

using namespace platform;

class BundleTest : public platform::testing::TemporaryHome {
protected:
    void TearDown() override {
        // The resource folder outlives a test, so it is restored here before the base class takes
        // down the home that a test may have pointed it into.
        paths::setResources(original);
        TemporaryHome::TearDown();
    }
    // Initialized when the fixture is constructed, before the test body can change the path.
    std::filesystem::path original = paths::resources();
};

TEST_F(BundleTest, InfoValuesOfTheBuild) {
    auto bundle = Bundle::main();
    EXPECT_EQ(bundle->resourcePath(), paths::resources());
    EXPECT_EQ(bundle->bundleIdentifier(), "com.TavoVideo");
    EXPECT_EQ(bundle->version(), "4200");
    EXPECT_EQ(bundle->shortVersion(), "4.2.0");
    EXPECT_EQ(bundle->infoValue("ChannelId").text(), "1001");
    EXPECT_TRUE(bundle->infoValue("NoSuchEntry").isNil());
    bundle->setInfoValue("ChannelId", "2000505");
    // A fresh call to main() sees the change, so it is not private to the handle above.
    EXPECT_EQ(Bundle::main()->infoValue("ChannelId").text(), "2000505");
    bundle->setInfoValue("ChannelId", Value());
    EXPECT_TRUE(bundle->infoValue("ChannelId").isNil());
}

TEST_F(BundleTest, StringTableFallsBackToTheKey) {
    auto bundle = Bundle::main();
    EXPECT_EQ(bundle->localizedString("nonetwork"), "网络连接失败，请检查网络");
    EXPECT_FALSE(bundle->localizedString("slownetwork").empty());
    EXPECT_NE(bundle->localizedString("network_warning"), "network_warning");
    EXPECT_EQ(bundle->localizedString("no_such_key"), "no_such_key");
}

TEST_F(BundleTest, ResourcePathsStayInsideTheResources) {
    auto bundle = Bundle::main();
    EXPECT_EQ(bundle->pathForResource("Info", "json"), paths::resources() / "Info.json");
    EXPECT_EQ(bundle->pathForResource("strings/zh-Hans.json"), paths::resources() / "strings" / "zh-Hans.json");
    EXPECT_FALSE(bundle->pathForResource("missing", "png"));
    // Climbing out with "..", an absolute path and an empty name are each expected to give no
    // path.
    EXPECT_FALSE(bundle->pathForResource("../CMakeLists", "txt"));
    EXPECT_FALSE(bundle->pathForResource("/etc/passwd"));
    EXPECT_FALSE(bundle->pathForResource(""));
}

TEST_F(BundleTest, BrokenTablesGiveAnEmptyBundle) {
    auto folder = home / "resources";
    ASSERT_TRUE(FileSystem::createDirectory(folder / "strings"));
    // This text is not JSON at all, while the string table below is valid JSON but an array, not a
    // dictionary.
    ASSERT_TRUE(FileSystem::writeFile(folder / "Info.json", std::string_view("<html>")));
    ASSERT_TRUE(FileSystem::writeFile(folder / "strings" / "zh-Hans.json", std::string_view("[1,2]")));
    paths::setResources(folder);
    platform::testing::resetWorld();
    auto bundle = Bundle::main();
    EXPECT_EQ(bundle->resourcePath(), folder);
    EXPECT_TRUE(bundle->infoDictionary().empty());
    EXPECT_EQ(bundle->bundleIdentifier(), "");
    EXPECT_EQ(bundle->localizedString("nonetwork"), "nonetwork");
}
