/*
 * Checks the stored settings and the decisions made from them: who is signed in, what logging out
 * forgets, and when cellular use has to be confirmed. Settings go through StorageTools into the
 * user defaults file in the test's home, and AccountTools, Tools and WWANManager read them back.
 * The cellular tests also depend on the forced network status and on the manual clock, because a
 * prompt that was answered comes back on the next calendar day.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/services/AccountTools.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/services/WWANManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/RemoteImageLoader.h"
#include "ServicesTestWorld.h"
#include "tests/support/RealTimeWait.h"

namespace tavo {
namespace {
using platform::Value;

class SettingsTest : public testing::ServicesTest {};

TEST_F(SettingsTest, SavesWriteThroughAndNoValueRemoves) {
    StorageTools::saveValueWithKey("videoQuality", "vga");
    // Another reader of the same file sees it at once: nothing waits for a flush.
    platform::UserDefaults fresh(platform::UserDefaults::standard()->filePath());
    EXPECT_EQ(fresh.object("videoQuality"), Value("vga"));

    // An empty Value and a JSON null both remove the key. The value is saved again in between, so
    // that the second removal has something to remove.
    StorageTools::saveValueWithKey("videoQuality", Value());
    EXPECT_TRUE(StorageTools::valueForKey("videoQuality").isNil());
    StorageTools::saveValueWithKey("videoQuality", "vga");
    StorageTools::saveValueWithKey("videoQuality", Value::null());
    EXPECT_TRUE(StorageTools::valueForKey("videoQuality").isNil());

    struct stat info {};
    ASSERT_EQ(stat(platform::UserDefaults::standard()->filePath().c_str(), &info), 0);
    // Only the owner may read or write the file, as it holds the user's hex and token.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SettingsTest, SignedInMeansANonEmptyUserHex) {
    EXPECT_FALSE(AccountTools::isLogin());
    StorageTools::saveValueWithKey(keys::kUserHex, "");
    EXPECT_FALSE(AccountTools::isLogin());
    EXPECT_TRUE(Tools::isLogined());  // the utility class only asks whether one is stored
    StorageTools::saveValueWithKey(keys::kUserHex, "abc");
    EXPECT_TRUE(AccountTools::isLogin());
}

// What the first logout keeps is the user name and the login time. The second logout, with an
// outer login stored, removes the name as well.
TEST_F(SettingsTest, LogoutKeepsTheSiteAccountNameAndTellsTheOthers) {
    int posted = 0;
    auto subscription = platform::NotificationCenter::defaultCenter().addObserver(
        this, "LoginOut", nullptr, [&](const platform::Notification&) { ++posted; });
    // The first pair names its type so that the braces after it can be read as pairs too.
    for (auto [key, value] : {std::pair{"user_hex", "h"},
                              {"userid", "runner"},
                              {"nickname", "跑者"},
                              {"ufaceurl", "http://x"},
                              {"username", "n"},
                              {"photo", "p"},
                              {"token", "t"}})
        StorageTools::saveValueWithKey(key, value);
    StorageTools::saveValueWithKey(keys::kLoginTime, 1700000000);

    AccountTools::logout();
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(AccountTools::isLogin());
    EXPECT_EQ(AccountTools::currentUserName(), Value("runner"));
    EXPECT_EQ(StorageTools::valueForKey(keys::kLoginTime), Value(1700000000));
    for (const char* key : {"user_hex", "nickname", "ufaceurl", "username", "photo", "token"})
        EXPECT_TRUE(StorageTools::valueForKey(key).isNil()) << key;

    // The name is still stored from before, so it is this key alone that makes the second logout
    // drop it.
    StorageTools::saveValueWithKey(keys::kOuterLogin, "qq");
    AccountTools::logout();
    EXPECT_TRUE(AccountTools::currentUserName().isNil());
    EXPECT_TRUE(StorageTools::valueForKey(keys::kOuterLogin).isNil());
}

// Both caches are filled under one address first, because a check on caches that were empty from
// the start would pass without any clearing.
TEST_F(SettingsTest, ForgettingTheUserEmptiesThePictureCaches) {
    auto images = platform::RemoteImageLoader::sharedInstance();
    images->memoryCache().setImage(platform::Image::filled({4, 4}, 1, platform::Color::whiteColor()),
                                   "http://pictures.example/face.jpg");
    images->diskCache().storeData(platform::Bytes(64, 7), "http://pictures.example/face.jpg");
    // The disk store finishes later, so the test runs the loop until the size shows the file.
    // Without this wait the clearing could come before the write.
    ASSERT_TRUE(
        platform::RunLoop::main().runUntil([&] { return images->diskSize() > 0; }, tavo::testing::kRealTimeFailSafe));
    StorageTools::saveValueWithKey(keys::kUserHex, "abc");

    StorageTools::cleanCurrentUserInfo();
    EXPECT_FALSE(AccountTools::isLogin());
    // The memory cache has to be empty as soon as the call returns, while the disk may take until
    // the loop has run.
    EXPECT_EQ(images->memoryCache().count(), 0u);
    EXPECT_TRUE(
        platform::RunLoop::main().runUntil([&] { return images->diskSize() == 0; }, tavo::testing::kRealTimeFailSafe));
}

// It asks only if all three hold: the switch is "on", the status is 1 (cellular), and the feature
// is anything but "on". A feature that was never stored counts as off, and a switch that was never
// stored does not ask.
TEST_F(SettingsTest, OlderCellularSwitchAsksOnlyOnCellularWhileTheFeatureIsOff) {
    struct Case {
        Value netControl;
        int status;
        Value feature;
        bool asks;
    } cases[] = {
        {Value("on"), 1, Value(), true},  {Value("on"), 1, Value("off"), true}, {Value("on"), 1, Value("on"), false},
        {Value("on"), 2, Value(), false}, {Value(), 1, Value(), false},         {Value("off"), 1, Value(), false},
    };
    for (const auto& c : cases) {
        // Saving an empty Value removes the key, so a row without a value does not inherit that of
        // the row before.
        StorageTools::saveValueWithKey(keys::kNetControl, c.netControl);
        StorageTools::saveValueWithKey("play", c.feature);
        setReachability(c.status);
        EXPECT_EQ(Tools::isShowWwanDialog("play"), c.asks)
            << platform::json::write(c.netControl) << " " << c.status << " " << platform::json::write(c.feature);
    }
}

class CellularPromptTest : public testing::ServicesTest {
protected:
    void SetUp() override {
        // The base comes first: it creates the clock moved below and forces status 2, which would
        // otherwise replace the cellular status set here.
        ServicesTest::SetUp();
        // 2026-12-14 23:00 local time.
        clock_->setWallTime(platform::dateFromParts({2026, 12, 14, 23, 0, 0}).timeIntervalSince1970);
        setReachability(1);
    }
};

// Nothing is stored in a fresh home, so this pins the defaults: the master switch is on and every
// feature asks.
TEST_F(CellularPromptTest, FirstUseOfEveryFeatureAsks) {
    auto manager = WWANManager::sharedInstance();
    EXPECT_TRUE(manager->isPlayerShouldShowDialog());
    EXPECT_TRUE(manager->isDownloadShouldShowDialog());
    EXPECT_TRUE(manager->isPlayerDownloadShouldShowDialog());
    EXPECT_TRUE(manager->isUploadShouldShowDialog());
    EXPECT_TRUE(manager->getWWANState());
}

// The network status and the master switch are tested before any feature has an answer, so either
// alone is enough to silence the prompt, and turning the switch back on brings it back.
TEST_F(CellularPromptTest, OnlyCellularAsksAndTheMasterSwitchSilencesAll) {
    auto manager = WWANManager::sharedInstance();
    for (int status : {0, 2}) {
        setReachability(status);
        EXPECT_FALSE(manager->isPlayerShouldShowDialog()) << status;
    }
    setReachability(1);
    manager->setWWANState(false);
    EXPECT_FALSE(manager->isPlayerShouldShowDialog());
    EXPECT_FALSE(manager->isUploadShouldShowDialog());
    manager->setWWANState(true);
    EXPECT_TRUE(manager->isUploadShouldShowDialog());
}

TEST_F(CellularPromptTest, GoingOnSilencesTheFeatureUntilTheNextCalendarDay) {
    auto manager = WWANManager::sharedInstance();
    clock_->advance(59 * 60);  // 23:59
    // False stores the answer not to ask again, together with the current date; the day of that
    // date decides how long it holds.
    manager->savePlayerState(false);
    EXPECT_FALSE(manager->isPlayerShouldShowDialog());
    EXPECT_TRUE(manager->isDownloadShouldShowDialog());  // the other features still ask
    clock_->advance(30);                                 // 23:59:30, the same day
    EXPECT_FALSE(manager->isPlayerShouldShowDialog());
    clock_->advance(60);  // 00:00:30, the next day
    // Only 90 seconds after the answer, so it is the calendar day that counts and not 24 hours.
    EXPECT_TRUE(manager->isPlayerShouldShowDialog());
    manager->savePlayerState(false);
    EXPECT_FALSE(manager->isPlayerShouldShowDialog());
    // True brings the prompt back at once, on the same day.
    manager->savePlayerState(true);
    EXPECT_TRUE(manager->isPlayerShouldShowDialog());
}

TEST_F(CellularPromptTest, ADateAheadOfTheClockStaysQuietUntilItsDayHasPassed) {
    auto manager = WWANManager::sharedInstance();
    manager->saveUploadState(false);
    // The answer is dated 14 December and the clock now says the 12th. A date in the future still
    // counts as answered; three days on it is the 15th, past the stored day, and the prompt
    // returns.
    clock_->advance(-2 * 86400);  // the clock was set back two days
    EXPECT_FALSE(manager->isUploadShouldShowDialog());
    clock_->advance(3 * 86400);
    EXPECT_TRUE(manager->isUploadShouldShowDialog());
}

TEST_F(CellularPromptTest, StoresWithoutUploadKeysAskBeforeUploading) {
    // Writes the keys directly, before the manager is first asked for, to stand for a store that
    // has the other three features but nothing about uploads.
    for (const char* key : {"playState", "downloadState", "playerDownloadState"}) {
        StorageTools::saveValueWithKey(key, "NO");
        StorageTools::saveValueWithKey(std::string(key) + "_date", platform::Date::now());
    }
    auto manager = WWANManager::sharedInstance();
    // Creating the manager adds no upload key and leaves the stored answers alone: the player
    // stays quiet, while uploading, with no answer, asks.
    EXPECT_TRUE(StorageTools::valueForKey("uploadState").isNil());
    EXPECT_FALSE(manager->isPlayerShouldShowDialog());
    EXPECT_TRUE(manager->isUploadShouldShowDialog());
}

}  // namespace
}  // namespace tavo
