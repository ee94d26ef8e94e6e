// The tag record, the windows of the tag lists, and both tag managers against the
// stand-in server: the counts they keep and tell the user centre, subscribe and
// unsubscribe as the server records them, and the rollback of exactly the failed change.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/discovery/counters/UserCenterFreshManager.h"
#include "app/discovery/tags/VQAllTagsControlView.h"
#include "app/discovery/tags/VQMyTag.h"
#include "app/discovery/tags/VQSubscriptionControlView.h"
#include "app/records/VQSubscriptionTag.h"
#include "app/services/ServiceKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "server/Fault.h"
#include "tests/app/discovery/DiscoveryTest.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using TagPtr = std::shared_ptr<VQSubscriptionTag>;

// Makes a tag the way an answer does, from a dictionary with a number as its id, so the tests also
// pass through the record's own reading of ids.
TagPtr tag(int id) {
    return VQSubscriptionTag::tagWithDictionary(Value(Dictionary{{"id", id}, {"tag", "t" + std::to_string(id)}}));
}

// The ids run from 0 to count - 1, so a tag's id is also its position and the expected windows can
// be read as plain indexes.
VQSubscriptionTag::List tags(int count) {
    VQSubscriptionTag::List list;
    for (int i = 0; i < count; ++i) list.push_back(tag(i));
    return list;
}

// Turns tags into comparable text; a tag without an id shows as "?" and so cannot pass for a real
// one.
std::vector<std::string> idsOf(const VQSubscriptionTag::List& list) {
    std::vector<std::string> ids;
    for (const auto& item : list) ids.push_back(item->tagID().value_or("?"));
    return ids;
}

TEST(SubscriptionTag, TagsFromDifferentAnswersAreEqualByTheirIdText) {
    // One id is a number, the other text, and the names differ, so only the id as text can make
    // the two equal.
    auto number = VQSubscriptionTag::tagWithDictionary(Value(Dictionary{{"id", 601}, {"tag", "萌宠"}}));
    auto text = VQSubscriptionTag::tagWithDictionary(Value(Dictionary{{"id", "601"}, {"tag", "另一个名字"}}));
    EXPECT_EQ(number->tagID(), std::optional<std::string>("601"));
    EXPECT_TRUE(number->isEqual(*text));
    EXPECT_EQ(number->hash(), 601u);
    VQSubscriptionTag::List list{number, tag(7)};
    // The list holds the number form and is asked to remove the text form; matching by pointer
    // would find nothing.
    EXPECT_TRUE(VQSubscriptionTag::remove(list, *text));
    EXPECT_EQ(idsOf(list), std::vector<std::string>{"7"});
    // Of two equal tags the first keeps its place: 1, 2, 1 becomes 1, 2.
    EXPECT_EQ(idsOf(VQSubscriptionTag::distinct({tag(1), tag(2), tag(1)})), (std::vector<std::string>{"1", "2"}));
    // A value that is not a dictionary still gives a tag, not null, but one with neither id nor
    // name.
    auto none = VQSubscriptionTag::tagWithDictionary(Value());
    EXPECT_FALSE(none->tagID().has_value());
    EXPECT_FALSE(none->name().has_value());
}

TEST(TagWindows, RecommendedWindowWrapsRoundWithoutRepeatingATag) {
    struct Case {
        int size;
        std::optional<int> from;
        std::vector<std::string> expected;
    };
    // A window has at most six tags. From 17 of 20 it takes 17, 18, 19 and goes on at 0, 1, 2.
    // From 2 of 4 it stops after 2, 3, 0, 1, because a fifth would repeat the first. With no
    // starting tag it begins at the front, and a starting tag missing from the list gives an empty
    // window.
    const std::vector<Case> cases = {
        {20, std::nullopt, {"0", "1", "2", "3", "4", "5"}},
        {4, std::nullopt, {"0", "1", "2", "3"}},
        {20, 5, {"5", "6", "7", "8", "9", "10"}},
        {20, 17, {"17", "18", "19", "0", "1", "2"}},
        {4, 2, {"2", "3", "0", "1"}},
        {20, 99, {}},  // no longer in the list
    };
    for (const Case& c : cases) {
        EXPECT_EQ(idsOf(VQTagControlView::wrappingWindow(tags(c.size), c.from ? tag(*c.from) : nullptr)), c.expected)
            << c.size << " from " << c.from.value_or(-1);
    }
}

TEST(TagWindows, MyTagsWindowStopsAtTheEnd) {
    // Of 13 tags the window from 12 holds that one alone, since it does not wrap; from 6 it takes
    // six and leaves 12 for the next page.
    EXPECT_EQ(idsOf(VQTagControlView::plainWindow(tags(13), tag(12))), std::vector<std::string>{"12"});
    EXPECT_EQ(idsOf(VQTagControlView::plainWindow(tags(13), tag(6))),
              (std::vector<std::string>{"6", "7", "8", "9", "10", "11"}));
    EXPECT_TRUE(VQTagControlView::plainWindow(tags(13), tag(40)).empty());
}

// The text is looked up in the bundle, as its wording depends on the language, and then compared
// with the toast.
std::string noNetwork() { return platform::Bundle::main()->localizedString(keys::kNoNetworkKey); }

// Puts the interest page's tag manager in the test window with a signed-in user, because the list
// of my tags needs an account.
class InterestTagManagerTest : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        signIn();
        manager = VQSubscriptionControlView::sharedSubscriptionControlView();
        window_->addSubview(manager);
        manager->layoutSubviewsWithFrame({0, 64, 320, 504});
    }
    void TearDown() override {
        // The manager is told it is leaving before it is taken out and before the base class ends
        // the shared set-up.
        manager->viewWillDisappear();
        manager->removeFromSuperview();
        DiscoveryTest::TearDown();
    }
    bool appeared() {
        manager->viewWillAppear();
        // Each list is optional until its answer arrives. An empty list counts as arrived, which a
        // user without subscriptions needs.
        return waitFor([&] { return manager->myTagsArray() && manager->recommandTagsArray(); });
    }

    std::shared_ptr<VQSubscriptionControlView> manager;
};

TEST_F(InterestTagManagerTest, SubscribeMovesTheTagAndTheServerKeepsIt) {
    ASSERT_TRUE(appeared());
    EXPECT_EQ(server_->requestLog().entriesOfType("get_recommend_tags").size(), 1u)
        << "one request per list however many pages ask: a second answer would bring back a tag just subscribed";
    EXPECT_TRUE(manager->myTagsArray()->empty());
    const std::size_t offered = manager->recommandTagsArray()->size();
    ASSERT_GE(offered, 2u);
    EXPECT_EQ(UserCenterFreshManager::sharedInstance()->userCenterSubTagNumber(), 0);
    UserCenterFreshManager::sharedInstance()->isNeedFresh();  // clears the flag of creation

    const TagPtr chosen = manager->recommandTagsArray()->front();
    // The next two checks run without a wait: the tag changes lists at once, before the server has
    // answered.
    manager->addTag(chosen);
    EXPECT_EQ(idsOf(*manager->myTagsArray()), std::vector<std::string>{*chosen->tagID()});
    EXPECT_EQ(manager->recommandTagsArray()->size(), offered - 1);
    ASSERT_TRUE(waitFor([&] { return toasted("订阅成功"); }));
    // The toast comes with the answer, so by now the server must have recorded the subscription.
    EXPECT_EQ(subscribedOnServer(), std::vector<std::string>{*chosen->tagID()});
    // The flag was read, and so cleared, before the tag was added; it is true here because
    // something set it since.
    EXPECT_TRUE(UserCenterFreshManager::sharedInstance()->isNeedFresh());

    // The next visit asks both lists afresh: the count the user centre shows follows.
    ASSERT_TRUE(appeared());
    EXPECT_EQ(manager->myTagsArray()->size(), 1u);
    EXPECT_EQ(manager->recommandTagsArray()->size(), offered - 1);
    EXPECT_EQ(UserCenterFreshManager::sharedInstance()->userCenterSubTagNumber(), 1);

    manager->deleteTag((*manager->myTagsArray())[0]);
    EXPECT_TRUE(manager->myTagsArray()->empty());
    // The removal is local first and reaches the server later. A new visit before that could still
    // be given the old subscription.
    ASSERT_TRUE(waitFor([&] { return subscribedOnServer().empty(); }));
    ASSERT_TRUE(appeared());
    EXPECT_EQ(UserCenterFreshManager::sharedInstance()->userCenterSubTagNumber(), 0);
    EXPECT_EQ(manager->recommandTagsArray()->size(), offered);
}

TEST_F(InterestTagManagerTest, AMyTagPageShowsTheWholeListUnscrolledAndFetchesSixRecommendedTags) {
    // Five tags fill two rows of two and a third row with one, hence the three rows below.
    for (const char* id : {"601", "602", "603", "604", "605"}) server_->site().userLists().subscribeTag(demo(), id);
    ASSERT_TRUE(appeared());
    auto page = VQMyTag::sharedSubscriptionMeView();
    page->bindControlView(manager);
    page->layoutSubviewsWithFrame({0, 0, 320, 300});
    page->initUI();
    // The page count and the current page are set before reloadData, and the page control must
    // then show them.
    page->setNumberOfPages(3);
    page->setCurrentPage(1);
    page->reloadData();
    EXPECT_FALSE(page->tagTableView()->isScrollEnabled());
    ASSERT_TRUE(page->myTagsArray());
    EXPECT_EQ(page->myTagsArray()->size(), 5u);
    EXPECT_EQ(page->tagTableView()->numberOfRowsInSection(0), 3u) << "two chips a row";
    ASSERT_TRUE(page->pageControl());
    // The page control sits 20 points above the bottom of the page, which is 300 high.
    EXPECT_EQ(page->pageControl()->frame().y(), 280);
    EXPECT_EQ(page->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(page->pageControl()->currentPage(), 1);
    // The page asks for its own recommended tags, apart from the manager's list, so they have to
    // be waited for.
    ASSERT_TRUE(waitFor([&] { return !page->tagsArray().empty(); }));
    EXPECT_LE(page->tagsArray().size(), 6u);
    // The manager's earlier request is in the log too; the last entry is the page's, and it must
    // ask for six.
    EXPECT_EQ(server_->requestLog().entriesOfType("get_recommend_tags").back().params.get("num").stringValue(), "6");
}

TEST_F(InterestTagManagerTest, AFailedSubscribeUndoesOnlyItsOwnTag) {
    ASSERT_TRUE(appeared());
    const TagPtr first = (*manager->recommandTagsArray())[0];
    const TagPtr second = (*manager->recommandTagsArray())[1];
    // Both are in flight at once; the server refuses whichever reaches it first.
    server_->faults().setForType("subscribe_tag", server::Fault::errorWithCode(7).times(1));
    // Both tags are moved before either answer, so a rollback that restored a saved copy of the
    // lists would also undo the other tag.
    manager->addTag(first);
    manager->addTag(second);
    // Either answer may come first, so both toasts are awaited in no order.
    ASSERT_TRUE(waitFor([&] { return toasted("订阅失败") && toasted("订阅成功"); }));
    ASSERT_EQ(manager->myTagsArray()->size(), 1u);
    const TagPtr kept = manager->myTagsArray()->front();
    // Which of the two was refused is not known beforehand; it is worked out from the one that
    // stayed.
    const TagPtr refused = kept->isEqual(*first) ? second : first;
    EXPECT_TRUE(kept->isEqual(*first) || kept->isEqual(*second));
    EXPECT_TRUE(manager->recommandTagsArray()->back()->isEqual(*refused)) << "back at the end of the recommended tags";
    EXPECT_FALSE(VQSubscriptionTag::indexOf(*manager->recommandTagsArray(), *kept).has_value());
}

TEST_F(InterestTagManagerTest, DraggingPastTheFirstPageRunsTheSwipeBlockBeyondFortyPoints) {
    int swipes = 0;
    manager->setSwipeblock([&] { ++swipes; });
    auto scroll = manager->contentScrollView();
    // Exactly 40 points past the first page is not yet a swipe; 41 is. The limit itself is left
    // out.
    scroll->setContentOffset({-40, 0});
    manager->scrollViewDidEndDragging(*scroll, false);
    EXPECT_EQ(swipes, 0);
    scroll->setContentOffset({-41, 0});
    manager->scrollViewDidEndDragging(*scroll, false);
    EXPECT_EQ(swipes, 1);
}

TEST_F(InterestTagManagerTest, SignedOutTheListOfMyTagsIsRefused) {
    // Without this stored value the user counts as signed out, while the rest of the set-up stays
    // as it was.
    StorageTools::removeValueForKey("user_hex");
    manager->viewWillAppear();
    // Only the recommended list is awaited, as it needs no account; waiting for both would run out
    // of time.
    ASSERT_TRUE(waitFor([&] { return manager->recommandTagsArray().has_value(); }));
    // With no user there are no subscriptions to leave out, so the list is the whole catalogue.
    EXPECT_EQ(manager->recommandTagsArray()->size(), server_->site().catalogue().tags().size());
    EXPECT_TRUE(subscribedOnServer().empty());
}

// Does the same for the tag panel of the search screen, which also counts its tags and pages, and
// can set up subscriptions before the panel asks for them.
class SearchTagPanelTest : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        signIn();
        renewPanel();
    }
    void renewPanel() {
        // On the first call, from SetUp, there is no panel yet; on later calls the old one must
        // leave the window before the next is added.
        if (panel) panel->removeFromSuperview();
        panel = VQAllTagsControlView::sharedSubscriptionControlView();
        window_->addSubview(panel);
        panel->layoutSubviewsWithFrame({0, 64, 320, 484});
        panel->viewDidLoad();
    }
    void TearDown() override {
        panel->viewWillDisappear();
        panel->removeFromSuperview();
        DiscoveryTest::TearDown();
    }
    // Subscribes the demo user to the first tags of the catalogue, directly on the server, so the
    // panel learns of them only from its next answer. The count must not exceed the catalogue's
    // size, as there is no check here.
    void subscribeOnServer(std::size_t count) {
        const auto& all = server_->site().catalogue().tags();
        for (std::size_t i = 0; i < count; ++i)
            server_->site().userLists().subscribeTag(demo(), all[i]["tag_id"].stringValue());
    }
    static platform::Array hotWords(std::initializer_list<const char*> words) {
        platform::Array list;
        for (const char* word : words) list.emplace_back(Dictionary{{"keyword", word}});
        return list;
    }
    bool loaded() {
        panel->refreshNetworkData();
        return waitFor([&] { return panel->myTagsArray() && panel->recommandTagsArray(); });
    }

    std::shared_ptr<VQAllTagsControlView> panel;
};

TEST_F(SearchTagPanelTest, MyTagsFillPagesOfSixAndTheCountsFollowTheAnswer) {
    // Pages hold six tags: 13 need a third page for the last one, while 12 fill two exactly and
    // must not add an empty third.
    for (auto [subscribed, pages] : std::vector<std::pair<std::size_t, int>>{{13, 3}, {12, 2}}) {
        // The server keeps subscriptions between rounds, so without this the second round would
        // still find the first one's 13 tags.
        clearSubscriptions();
        subscribeOnServer(subscribed);
        renewPanel();
        ASSERT_TRUE(loaded());
        EXPECT_EQ(panel->myTagCount(), static_cast<std::int64_t>(subscribed));
        EXPECT_EQ(UserCenterFreshManager::sharedInstance()->userCenterSubTagNumber(),
                  static_cast<std::int64_t>(subscribed));
        EXPECT_EQ(panel->pageCount(), pages) << subscribed << " tags";
        // The server leaves out what the user already has, so the two lists together make up the
        // catalogue.
        EXPECT_EQ(panel->recommandTagsArray()->size(), server_->site().catalogue().tags().size() - subscribed);
    }
}

TEST_F(SearchTagPanelTest, MyTagsAskedAfterASignInOnAnotherScreenReachThePanel) {
    StorageTools::removeValueForKey("user_hex");
    // The subscriptions belong to the demo user on the server and can be stored while the app
    // itself is signed out.
    subscribeOnServer(7);
    panel->viewWillAppear();
    panel->getRecommandTags();  // signed out, the panel offers the recommended tags
    ASSERT_TRUE(waitFor([&] { return panel->recommandTagsArray().has_value(); }));
    panel->viewWillDisappear();  // the login screen covers the search screen
    signIn();
    platform::NotificationCenter::defaultCenter().post("LoginSuccess");
    // Lets anything the notification put on the main loop run while the panel is still hidden, as
    // it would before the login screen closes.
    platform::RunLoop::main().drain();
    panel->viewWillAppear();  // the login screen has gone
    // The count, not the mere presence of a list, is awaited: an empty list from the time before
    // the sign-in would not do.
    ASSERT_TRUE(waitFor([&] { return panel->myTagCount() == 7; }));
    EXPECT_EQ(panel->myTagsArray()->size(), 7u);
    EXPECT_EQ(panel->pageCount(), 2);
}

TEST_F(SearchTagPanelTest, ThePagesAreCountedInTheScrollViewsUserInfo) {
    // Before any answer both numbers are already there as zeros, so a reader of the scroll view
    // finds the keys at once.
    EXPECT_EQ(panel->contentScrollView()->userInfo(), Value(Dictionary{{"PageCount", 0}, {"PageIndex", 0}}));
    subscribeOnServer(13);
    ASSERT_TRUE(loaded());
    // The index counts from 0, so 2 is the last of the three pages that 13 tags need.
    panel->changePageControlToIndex(2);
    EXPECT_EQ(panel->contentScrollView()->userInfo(), Value(Dictionary{{"PageCount", 3}, {"PageIndex", 2}}));
    EXPECT_EQ(panel->pageControl()->currentPage(), 2);
    panel->changePageCount(-1, 1);
    EXPECT_EQ(panel->pageCount(), 3) << "-1 leaves a value as it is";
    EXPECT_EQ(panel->pageIndex(), 1);
}

TEST_F(SearchTagPanelTest, AFailedSubscribeGivesTheCountBack) {
    subscribeOnServer(2);
    ASSERT_TRUE(loaded());
    const TagPtr chosen = panel->recommandTagsArray()->front();
    server_->faults().setForType("subscribe_tag", server::Fault::errorWithCode(7).times(1));
    panel->addTag(chosen);
    // The count goes from 2 to 3 before the server answers, and the refusal then has to take
    // exactly that one back.
    EXPECT_EQ(panel->myTagCount(), 3);
    EXPECT_TRUE(panel->myTagsArray()->front()->isEqual(*chosen)) << "a new tag goes first";
    ASSERT_TRUE(waitFor([&] { return panel->myTagCount() == 2; }));
    EXPECT_TRUE(toasted("订阅成功"));  // said at once, before the answer
    EXPECT_TRUE(toasted(noNetwork()));
    EXPECT_FALSE(VQSubscriptionTag::indexOf(*panel->myTagsArray(), *chosen).has_value());
    // The tag came from the front of the recommended list but returns at its end; its old place is
    // not restored.
    EXPECT_TRUE(panel->recommandTagsArray()->back()->isEqual(*chosen));
}

TEST_F(SearchTagPanelTest, UnsubscribeLowersTheCountAndTheServerForgetsTheTag) {
    subscribeOnServer(3);
    ASSERT_TRUE(loaded());
    const TagPtr dropped = panel->myTagsArray()->front();
    panel->deleteTag(dropped);
    // Like the subscription, the removal is counted at once, so the server's list has to be
    // awaited separately.
    EXPECT_EQ(panel->myTagCount(), 2);
    ASSERT_TRUE(waitFor([&] { return subscribedOnServer().size() == 2; }));
    EXPECT_TRUE(panel->recommandTagsArray()->back()->isEqual(*dropped));
}

TEST_F(SearchTagPanelTest, HotWordsBecomeButtonsInTwoColumnsAndATapSearches) {
    std::vector<std::string> searched;
    // The target's content does not matter, only its lifetime: the panel calls the block for as
    // long as this object exists.
    auto target = std::make_shared<int>(0);
    panel->addSearchTarget(target, [&](const std::string& word) { searched.push_back(word); });
    panel->setHotwords(hotWords({"美食", "猫咪", "Tavo"}));
    // Showing the nothing-found view is what switches the panel to hot words and hides the tags.
    panel->setNoSearchResultViewHidden(false);
    EXPECT_TRUE(panel->isHotWordMode());
    EXPECT_TRUE(panel->tagContentView()->isHidden());
    const auto buttons = panel->contentBtnsView()->subviews();
    ASSERT_EQ(buttons.size(), 3u);
    // The first two words share a row, left and right, and the third begins the next row.
    EXPECT_LT(buttons[0]->frame().x(), buttons[1]->frame().x());
    EXPECT_EQ(buttons[0]->frame().y(), buttons[1]->frame().y());
    EXPECT_GT(buttons[2]->frame().y(), buttons[0]->frame().y());
    panel->searchText(static_cast<platform::Button&>(*buttons[2]));
    EXPECT_EQ(searched, std::vector<std::string>{"Tavo"});
    target.reset();  // not kept by the panel: a gone target hears nothing
    // The tap has a word to search for, but its target is gone, so the number of searches stays at
    // one.
    panel->searchText(static_cast<platform::Button&>(*buttons[0]));
    EXPECT_EQ(searched.size(), 1u);
}

TEST_F(SearchTagPanelTest, HotWordsThatComeAfterNothingFoundIsShownAppearThen) {
    panel->setNoSearchResultViewHidden(false);
    EXPECT_TRUE(panel->contentBtnsView()->subviews().empty());
    // The words arrive after the view is shown, so setting them must build the buttons by itself;
    // building only on showing would leave the view empty.
    panel->setHotwords(hotWords({"美食", "猫咪"}));
    EXPECT_EQ(panel->contentBtnsView()->subviews().size(), 2u);
}

}  // namespace
}  // namespace tavo::testing
