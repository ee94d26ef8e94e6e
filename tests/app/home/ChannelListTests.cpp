// The channel list keeper against the stand-in server: built-in list, newer lists stored
// and announced once, answers that must not replace the stored list, and the retries.

#include <gtest/gtest.h>

#include "app/home/HomeKeys.h"
#include "app/home/ChannelListManager.h"
#include "app/services/StorageTools.h"
#include "app/transfer/DownloadNetTools.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/app/home/ChannelTestWorld.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Checks which channel list ChannelListManager hands out: the built-in one, the one stored under
// kChannelListKey, or a newer one from the server. Reading the list also starts a request, so the
// tests wait on updateStatus, which is 1 while a request runs, 2 after an answer and 0 after a
// failure. A stored list gives way only to a higher version that has channels, and the posted
// counter shows whether that was announced. Lists are compared as name/id texts, with "?" for an
// absent value.
std::vector<std::string> namesOf(const ChannelListManager::Channels& channels) {
    std::vector<std::string> names;
    for (const auto& channel : channels)
        names.push_back(channel->cname().value_or("?") + "/" + channel->cid().value_or("?"));
    return names;
}

// The icon version 5 differs from the 1 in the server's own list, so a test can tell whose icon
// location was kept.
Dictionary serverList(const std::string& version, Array data) {
    return Dictionary{{"version_code", version},
                      {"config", Dictionary{{"icon_url", "{base}/pic/icons/"}, {"icon_version", "5"}}},
                      {"data", std::move(data)}};
}

// Carries is_img_portrait2 as a fifth key, which the manager leaves out when it stores the entry.
Dictionary channelEntry(const std::string& cid, const std::string& cname) {
    return Dictionary{
        {"cid", cid}, {"cname", cname}, {"ctype", "1"}, {"is_img_portrait", "1"}, {"is_img_portrait2", ""}};
}

class ChannelListTest : public ChannelTestWorld {
protected:
    void SetUp() override {
        ChannelTestWorld::SetUp();
        updates_ = platform::NotificationCenter::defaultCenter().addObserver(
            this, home::kChannelListUpdatedNotification, nullptr, [this](const platform::Notification&) { ++posted; });
    }

    // Asks the server and waits for the answer (or the failure) to land.
    void fetch() {
        auto manager = ChannelListManager::sharedManager();
        manager->update();
        // Ends on 2 or on 0, so callers check which one when it matters. It relies on update
        // setting 1 before it returns; a 2 from an earlier answer would otherwise end the wait at
        // once. A failed ASSERT leaves only this helper, not the test.
        ASSERT_TRUE(waitFor([&] { return manager->updateStatus() != 1; }));
    }

    // What an earlier run stored: a list of version `version`.
    void storeList(const std::string& version) {
        // One channel, so a list read from here has two names with the home entry and can't be
        // mistaken for the twelve built-in ones. The error code must be "0", since a stored list
        // with another code is passed over.
        StorageTools::saveValueWithKey(
            home::kChannelListKey,
            Dictionary{
                {"data", Array{Dictionary{{"cid", "1"}, {"cname", "娱乐"}, {"ctype", "1"}, {"is_img_portrait", "1"}}}},
                {"error", Dictionary{{"code", "0"}, {"msg", ""}}},
                {"num", "1"},
                {"version_code", version}});
    }

    int posted = 0;

private:
    // Declared after posted and so destroyed before it, while the counter its callback increments
    // still exists.
    platform::Subscription updates_;
};

TEST_F(ChannelListTest, FreshInstallWithoutNetworkShowsHomeAndTheBuiltInChannels) {
    setReachability(0);
    auto manager = ChannelListManager::sharedManager();
    EXPECT_EQ(namesOf(manager->getChannelList()),
              (std::vector<std::string>{"首页/-1", "Tavo出品/Tavo", "娱乐/1", "搞笑/4", "热点/2", "音乐/41", "原创/3",
                                        "游戏/26", "电视剧/35", "电影/25", "综艺/45", "动漫/8"}));
    EXPECT_EQ(manager->updateStatus(), 0);  // the failure came at once; the next read asks again
    EXPECT_EQ(channelRequests(), 0u);
    auto builtIn = ChannelListManager::defaultChannelList();
    EXPECT_EQ(builtIn.front()->isImgPortrait(), "2");
    // The built-in entry has no ctype at all, whereas a stored entry that lacked one reads back as
    // empty text.
    EXPECT_FALSE(builtIn.front()->ctype().has_value());
}

TEST_F(ChannelListTest, ANewerListIsStoredAndAnnouncedOnce) {
    auto manager = ChannelListManager::sharedManager();
    auto before = manager->getChannelList();  // starts the request
    // The read does not wait for the request it starts, so it still returns the built-in list.
    EXPECT_EQ(before.size(), 12u);
    ASSERT_TRUE(waitFor([&] { return manager->updateStatus() == 2; }));

    EXPECT_EQ(posted, 1);
    EXPECT_EQ(manager->currentVersionCode(), 2);
    Value stored = ChannelListManager::getChannelListFromCache();
    // The version is stored as text and compared as a number, here 2.
    EXPECT_EQ(stored["version_code"], Value("2"));
    EXPECT_EQ(stored["error"], Value(Dictionary{{"code", "0"}, {"msg", ""}}));
    EXPECT_EQ(stored["data"].at(0),
              Value(Dictionary{{"cid", "Tavo"}, {"cname", "Tavo出品"}, {"ctype", "1"}, {"is_img_portrait", "2"}}));
    EXPECT_EQ(StorageTools::valueForKey(home::kIconUrlKey), Value(server_->baseUrl() + "/pic/icons/"));
    EXPECT_EQ(StorageTools::valueForKey(home::kIconVersionKey), Value("1"));

    auto after = manager->getChannelList();
    // Twelve channels from the server and the home entry, which is put in front on reading and is
    // not part of the stored data.
    ASSERT_EQ(after.size(), 13u);
    EXPECT_EQ(namesOf(after).front(), "首页/-1");
    EXPECT_EQ(namesOf(after).back(), "人气/57");

    fetch();  // the same version again
    EXPECT_EQ(posted, 1);
}

TEST_F(ChannelListTest, OnlyAHigherVersionWithChannelsReplacesTheStoredList) {
    storeList("12");
    auto manager = ChannelListManager::sharedManager();
    EXPECT_EQ(namesOf(manager->getChannelList()), (std::vector<std::string>{"首页/-1", "娱乐/1"}));
    EXPECT_EQ(manager->currentVersionCode(), 12);
    server_->site().homeApi().setChannelList(serverList("12", Array{channelEntry("7", "七")}));
    ASSERT_TRUE(waitFor([&] { return manager->updateStatus() == 2; }));  // the read above asked
    // Version 12 is not higher than the stored 12, so the different channel in the answer changes
    // nothing.
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(ChannelListManager::getChannelListFromCache()["version_code"], Value("12"));

    // Now the version is higher but there are no channels; storing this would leave only the home
    // entry.
    server_->site().homeApi().setChannelList(serverList("13", Array{}));
    fetch();
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(ChannelListManager::getChannelListFromCache()["version_code"], Value("12"));
    // The icon location is kept whatever happens to the list.
    EXPECT_EQ(StorageTools::valueForKey(home::kIconVersionKey), Value("5"));

    server_->site().homeApi().setChannelList(serverList("13", Array{channelEntry("7", "七"), channelEntry("8", "八")}));
    fetch();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(ChannelListManager::getChannelListFromCache()["version_code"], Value("13"));
    EXPECT_EQ(namesOf(manager->getChannelList()), (std::vector<std::string>{"首页/-1", "七/7", "八/8"}));
}

TEST_F(ChannelListTest, AtLaunchTheStoredVersionCountsBeforeAnyScreenReadsTheList) {
    storeList("12");
    server_->site().homeApi().setChannelList(serverList("12", Array{channelEntry("7", "七")}));
    fetch();  // the launch asks first
    // No screen has read the list yet, so update has to take the stored version into account by
    // itself. Otherwise the answer's 12 would look new, replace 娱乐 and be announced.
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(namesOf(ChannelListManager::sharedManager()->getChannelList()),
              (std::vector<std::string>{"首页/-1", "娱乐/1"}));
}

TEST_F(ChannelListTest, StoredEntriesAreNormalisedToTheirFourTexts) {
    Array data{Dictionary{
        {"cid", 57}, {"cname", "人气"}, {"is_img_portrait", Value::null()}, {"is_img_portrait2", "1"}, {"extra", "x"}}};
    server_->site().homeApi().setChannelList(serverList("3", data));
    fetch();
    // The number 57 becomes text, the null flag and the missing ctype become empty texts, and the
    // two extra keys are dropped.
    EXPECT_EQ(ChannelListManager::getChannelListFromCache()["data"],
              Value(Array{Dictionary{{"cid", "57"}, {"cname", "人气"}, {"ctype", ""}, {"is_img_portrait", ""}}}));
    auto channels = ChannelListManager::sharedManager()->getChannelList();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[1]->ctype(), "");
}

TEST_F(ChannelListTest, NormalisationOfOneValue) {
    struct Case {
        Value value;
        std::string text;
    };
    // Nil, null and containers all give empty text, even an array that holds a number; only texts
    // and numbers keep their content.
    const Case cases[] = {{Value(), ""},     {Value::null(), ""}, {Value("文本"), "文本"}, {Value(12), "12"},
                          {Value(-3), "-3"}, {Value(1.5), "1.5"}, {Value(Array{1}), ""},   {Value(Dictionary{}), ""}};
    for (const Case& c : cases) EXPECT_EQ(ChannelListManager::stringValue(c.value), c.text);
}

TEST_F(ChannelListTest, AnAnswerWithAFailureCodeStoresNothing) {
    server_->faults().setForType("get_channels", server::Fault::errorWithCode(7));
    fetch();
    auto manager = ChannelListManager::sharedManager();
    // A failure code still counts as an answer, hence 2; a page that can't be read as an answer
    // leaves 0 and is tried again.
    EXPECT_EQ(manager->updateStatus(), 2);
    EXPECT_TRUE(ChannelListManager::getChannelListFromCache().isNil());
    EXPECT_TRUE(StorageTools::valueForKey(home::kIconUrlKey).isNil());
    EXPECT_EQ(posted, 0);
}

TEST_F(ChannelListTest, AStoredListWithAFailureCodeFallsBackToTheBuiltInList) {
    StorageTools::saveValueWithKey(home::kChannelListKey, Dictionary{{"data", Array{channelEntry("7", "七")}},
                                                                     {"error", Dictionary{{"code", "1"}}}});
    // With no network, no answer can replace the stored list before it is read.
    setReachability(0);
    EXPECT_EQ(ChannelListManager::sharedManager()->getChannelList().size(), 12u);
}

TEST_F(ChannelListTest, TwoUpdatesInARowSendOneRequest) {
    auto manager = ChannelListManager::sharedManager();
    manager->update();
    manager->update();
    manager->getChannelList();
    ASSERT_TRUE(waitFor([&] { return manager->updateStatus() == 2; }));
    // Gives a second request, had one been queued, time to go out before the count.
    advance(1);
    EXPECT_EQ(channelRequests(), 1u);
}

TEST_F(ChannelListTest, AFailureIsRetriedWhenTheNetworkComesBackUntilTheFirstAnswer) {
    auto monitor = DownloadNetTools::sharedInstance();
    monitor->networkChange();
    auto manager = ChannelListManager::sharedManager();
    // The fault holds for one request, so the retry gets the server's own list.
    server_->faults().setForType("get_channels", server::Fault::of(server::Fault::Kind::HtmlPage).times(1));
    fetch();
    EXPECT_EQ(manager->updateStatus(), 0);
    EXPECT_EQ(channelRequests(), 1u);

    setReachability(0);  // the network goes: nothing to ask
    advance(0.1);
    EXPECT_EQ(channelRequests(), 1u);
    setReachability(2);  // and comes back
    // The test does not call update here; the manager asks by itself when the network returns.
    ASSERT_TRUE(waitFor([&] { return manager->updateStatus() == 2; }));
    EXPECT_EQ(channelRequests(), 2u);
    EXPECT_EQ(posted, 1);

    setReachability(0);
    setReachability(2);
    advance(0.1);
    EXPECT_EQ(manager->updateStatus(), 2);  // the observation ended with the answer
    EXPECT_EQ(channelRequests(), 2u);
}

}  // namespace
}  // namespace tavo::testing
