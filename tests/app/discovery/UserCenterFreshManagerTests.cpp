/*
 * Drives the shared manager through its setters and through posted notifications, then reads back
 * a refresh flag that one query uses up and three counters. The fixture observes the flag's change
 * notification during each test, so a count of broadcasts separates a silent change from an
 * announced one. Checks follow a post directly, with no run loop turn between, so the manager has
 * to react before the post returns. The tests also expect to begin with the flag set and the
 * counters at 0.
 */
#include "app/discovery/counters/UserCenterFreshManager.h"

#include <gtest/gtest.h>

#include "app/services/ServiceKeys.h"
#include "app/transfer/upload/UploadManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Subscription.h"
#include "tests/app/services/ServicesTestWorld.h"

namespace tavo::testing {
namespace {

class UserCenterFreshManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Registered after the base set-up, so broadcasts made during that set-up are not counted.
        watch_ = platform::NotificationCenter::defaultCenter().addObserver(
            this, UserCenterFreshManager::kSubTagIsChangeNotification, nullptr,
            [this](const platform::Notification& note) {
                ++broadcasts_;
                // The note carries no object and no details, so a listener has to ask the manager
                // for the flag's value.
                EXPECT_EQ(note.object, nullptr);
                EXPECT_TRUE(note.userInfo.empty());
            });
    }
    void TearDown() override {
        // Drops the observer before the base tear-down, because its lambda holds this fixture and
        // must not run on it later.
        watch_ = {};
        ServicesTest::TearDown();
    }
    static std::shared_ptr<UserCenterFreshManager> manager() { return UserCenterFreshManager::sharedInstance(); }

    platform::Subscription watch_;
    int broadcasts_ = 0;
};

TEST_F(UserCenterFreshManagerTest, StartsSetSoTheFirstVisitLoadsAndIsNeedFreshGivesTrueOnce) {
    // subTagIsChange just looks, while isNeedFresh returns the flag and clears it: true, then
    // false. This check must therefore come first.
    EXPECT_TRUE(manager()->subTagIsChange());
    EXPECT_TRUE(manager()->isNeedFresh());
    EXPECT_FALSE(manager()->isNeedFresh());
    EXPECT_FALSE(manager()->subTagIsChange());
    EXPECT_EQ(broadcasts_, 0);
}

TEST_F(UserCenterFreshManagerTest, OnlySettingTheFlagBroadcasts) {
    manager()->setSubTagIsChange(false);
    EXPECT_FALSE(manager()->isNeedFresh());
    EXPECT_EQ(broadcasts_, 0) << "clearing is silent";
    manager()->setSubTagIsChange(true);
    EXPECT_EQ(broadcasts_, 1);
    manager()->setSubTagIsChange(true);
    EXPECT_EQ(broadcasts_, 2) << "every set broadcasts, even on a set flag";
    EXPECT_TRUE(manager()->isNeedFresh());
}

TEST_F(UserCenterFreshManagerTest, ASignInSetsTheFlagWithoutBroadcasting) {
    // Uses up the flag's initial true. Without this call the checks below would pass even if the
    // sign-in did nothing.
    manager()->isNeedFresh();
    platform::NotificationCenter::defaultCenter().post("LoginSuccess");
    EXPECT_TRUE(manager()->subTagIsChange());
    EXPECT_EQ(broadcasts_, 0);
    EXPECT_TRUE(manager()->isNeedFresh());
}

TEST_F(UserCenterFreshManagerTest, EachUploadSuccessRaisesThePublishedCountWhileNothingIsShown) {
    manager()->setUserCenterPublishNumber(4);
    // Starting from 4, two posts give 4 + 2 = 6.
    for (int i = 0; i < 2; ++i) platform::NotificationCenter::defaultCenter().post(UploadManager::kSuccessNotification);
    EXPECT_EQ(manager()->userCenterPublishNumber(), 6);
    EXPECT_EQ(manager()->userCenterFavNumber(), 0) << "the other counters stay";
    EXPECT_EQ(manager()->userCenterSubTagNumber(), 0);
}

TEST_F(UserCenterFreshManagerTest, OneInstanceWhoseObserversAreRegisteredOnce) {
    auto first = manager();
    EXPECT_EQ(manager(), first);
    // With a second observer this single post would raise the count from 0 to 2.
    platform::NotificationCenter::defaultCenter().post(UploadManager::kSuccessNotification);
    EXPECT_EQ(first->userCenterPublishNumber(), 1) << "a second use adds no second observer";
}

TEST_F(UserCenterFreshManagerTest, TheCountersKeepWhatTheirSettersWrote) {
    // Three different numbers, so a setter that wrote to the wrong counter would show.
    manager()->setUserCenterFavNumber(12);
    manager()->setUserCenterPublishNumber(3);
    manager()->setUserCenterSubTagNumber(7);
    EXPECT_EQ(manager()->userCenterFavNumber(), 12);
    EXPECT_EQ(manager()->userCenterPublishNumber(), 3);
    EXPECT_EQ(manager()->userCenterSubTagNumber(), 7);
}

TEST_F(UserCenterFreshManagerTest, ThePublishedListsWordWritesAndLowersThePublishedCountAtOnce) {
    auto& center = platform::NotificationCenter::defaultCenter();
    manager()->setUserCenterFavNumber(5);
    center.post(std::string(keys::kPublishedCountNotification), nullptr,
                platform::Dictionary{{std::string(keys::kPublishedCountKey), 9}});
    EXPECT_EQ(manager()->userCenterPublishNumber(), 9) << "the server's total";
    // This post carries no number: the manager takes one off the count it holds, 9 - 1 = 8.
    center.post(std::string(keys::kPublishedVideoDeletedNotification));
    EXPECT_EQ(manager()->userCenterPublishNumber(), 8) << "one fewer after a delete";
    EXPECT_EQ(manager()->userCenterFavNumber(), 5) << "the other counters stay";
    EXPECT_EQ(broadcasts_, 0);
}

}  // namespace
}  // namespace tavo::testing
