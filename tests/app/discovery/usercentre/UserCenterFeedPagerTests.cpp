// The feed pager and the region text on their own: which feed pages land where, the total
// that keeps the list, the footer rule, and the label text of each kind of region answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/discovery/usercentre/UserCenterFeedPager.h"
#include "app/discovery/usercentre/UserCenterRegion.h"
#include "app/discovery/usercentre/UserCenterTexts.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// A feed answer of `count` videos named from `first`, with the total `num`.
Dictionary page(int first, int count, Value num) {
    Array data;
    for (int i = first; i < first + count; ++i)
        data.emplace_back(Dictionary{{"flvid", std::to_string(i)}, {"title", "视频" + std::to_string(i)}});
    return {{"data", std::move(data)}, {"num", std::move(num)}};
}

// The pager places a page by the `start` that was asked, not by the ids in it, so a test can pair
// any page with any start.
Dictionary asked(int start) { return {{"protocol", usercenter::kFeedProtocol}, {"start", std::to_string(start)}}; }

class UserCenterFeedPagerTest : public ::testing::Test {
protected:
    // A video without an id becomes an empty entry, so positions here still match the list.
    std::vector<std::string> ids() const {
        std::vector<std::string> shown;
        for (const auto& video : feed->videoList()) shown.push_back(video->flvid().value_or(""));
        return shown;
    }
    // Declared before `pager`, because members are initialised in that order and the pager is
    // built from this feed. The tests then read through it what the pager stored.
    std::shared_ptr<UserSubScriptionViewDataSource> feed = platform::make<UserSubScriptionViewDataSource>();
    UserCenterFeedPager pager{feed};
};

TEST_F(UserCenterFeedPagerTest, APageLandsOnlyWhereItFollowsTheList) {
    // The result tells a first page (false) from a later one (true). It does not say whether the
    // page was added: the dropped pages below return true as well.
    EXPECT_FALSE(pager.takeAnswer(page(0, 30, Value(75)), asked(0))) << "a first page";
    // The total comes as text here and as a number elsewhere; both have to count as 75.
    EXPECT_TRUE(pager.takeAnswer(page(30, 30, Value("75")), asked(30))) << "a later page";
    ASSERT_EQ(feed->videoList().size(), 60u);
    struct Case {
        const char* name;
        int first;
        int start;
    };
    // With 60 videos held only start 60 follows. Start 30 would repeat videos 30 to 59, and start
    // 90 would leave out 60 to 89, so both leave the list at 60.
    for (const Case& c : std::vector<Case>{{"a page answered twice", 30, 30}, {"a page past a gap", 90, 90}}) {
        EXPECT_TRUE(pager.takeAnswer(page(c.first, 15, Value(75)), asked(c.start))) << c.name;
        EXPECT_EQ(feed->videoList().size(), 60u) << c.name;
    }
    EXPECT_EQ(ids().back(), "59");
    pager.takeAnswer(page(60, 15, Value(75)), asked(60));
    EXPECT_EQ(ids().back(), "74");
    EXPECT_FALSE(pager.offersMore()) << "all 75 loaded";

    // The ids begin at 100 although start 0 was asked, so a replaced list can be told from a kept
    // one by its first id.
    pager.takeAnswer(page(100, 30, Value(75)), asked(0));
    EXPECT_EQ(ids().front(), "100") << "a first page replaces the list";
    // The same page was taken at 60 videos. After the refresh the list holds 30, so start 60 no
    // longer follows.
    pager.takeAnswer(page(60, 15, Value(75)), asked(60));
    EXPECT_EQ(feed->videoList().size(), 30u) << "a page asked before the refresh is dropped";
}

TEST_F(UserCenterFeedPagerTest, ATotalOfNothingKeepsTheListAndOffersNoMore) {
    pager.takeAnswer(page(0, 30, Value(45)), asked(0));
    EXPECT_TRUE(pager.offersMore()) << "30 of 45";
    // Text, number, list, null and an unset value all read as a total of 0. Three videos come with
    // each, so a list still at 30 shows that they were ignored.
    for (const Value& num : {Value("0"), Value(0), Value(Array{}), Value::null(), Value()}) {
        pager.takeAnswer(page(0, 3, num), asked(0));
        EXPECT_EQ(feed->totalNum(), 0);
        EXPECT_EQ(feed->videoList().size(), 30u) << "the list stays";
        EXPECT_FALSE(pager.offersMore());
    }
}

TEST(UserCenterRegion, TheLabelShowsANamedRegionOrWhyThereIsNone) {
    struct Case {
        const char* name;
        Dictionary answer;
        std::string text;
    };
    const auto located = [](Value location) { return Dictionary{{"data", Dictionary{{"location", location}}}}; };
    // A `location` that is there but names nothing gives the unknown-region text; `data` without
    // entries, or of another kind, gives the failure text.
    const std::vector<Case> cases = {
        {"a region named as text", located(Value("北京")), "北京"},
        {"a region named as a number", located(Value(10)), "10"},
        {"the site's unknown region", located(Value(usercenter::kUnknownRegionAnswer)), usercenter::kUnknownRegionText},
        {"a null region", located(Value::null()), usercenter::kUnknownRegionText},
        {"a region of another kind", located(Value(Array{Value("北京")})), usercenter::kUnknownRegionText},
        {"no data entries", Dictionary{{"data", Dictionary{}}}, usercenter::kLocateFailedText},
        {"data that is no dictionary", Dictionary{{"data", "北京"}}, usercenter::kLocateFailedText},
    };
    for (const Case& c : cases) EXPECT_EQ(UserCenterRegion::textOfAnswer(c.answer), c.text) << c.name;
}

}  // namespace
}  // namespace tavo::testing
