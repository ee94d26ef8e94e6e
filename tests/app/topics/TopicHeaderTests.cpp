// The header of a topic's screen: what each topic kind fills in, the prize button, the
// description opening and closing with its height reports, and the participants' strip
// (with participants of the stand-in server) and the points panel in its slot.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/services/ProtocolTools.h"
#include "app/topics/TopicsTexts.h"
#include "app/topics/VQTopicHeaderView.h"
#include "app/topics/VQTopicPointView.h"
#include "app/topics/VQTopicUserListView.h"
#include "app/topics/VQTopicUserView.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Label.h"
#include "server/Fault.h"
#include "tests/app/services/ApiRecorder.h"
#include "tests/app/services/StandInPeer.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::Value;
using Users = std::vector<std::shared_ptr<VQTopicUser>>;

// The id and type are set after the caller's fields, so they win over any passed in; the title is
// filled in only when the caller gave no text. topic("1", {{"luckey_url", x}}) is therefore topic
// 401 of kind 1 with the stock title and that address.
std::shared_ptr<VQTopicItem> topic(const std::string& type, Dictionary fields = {}) {
    fields.set("topic_id", "401");
    fields.set("topic_type", type);
    if (!fields.get("title").isText()) fields.set("title", "夏天的第一支冰淇淋");
    return VQTopicItem::topicItemExpWithDictionary(Value(fields));
}

// Nicknames carry the index (用户0, 用户1, ...), so participants stay distinct and in a known order; a
// count of 0 gives an empty list.
Users users(int count) {
    Users list;
    for (int i = 0; i < count; ++i)
        list.push_back(VQTopicUser::userWithDictionary({{"nickname", "用户" + std::to_string(i)}, {"photo", ""}}));
    return list;
}

// Each test starts with a fresh header whose height reports are collected in changes, in the order
// they arrive. A test that puts another header in the member loses this, because only the header
// made in SetUp has the block set.
class TopicHeaderTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        header = VQTopicHeaderView::headerView();
        header->setViewHeightChangedBlock([this](double change) { changes.push_back(change); });
    }
    // Moves the main run loop on by 1, so that animations end and whatever waits for their end
    // runs. Reports that come only after an animation are not in changes before this call.
    void finishAnimations() { platform::RunLoop::main().advance(1); }
    // The stand-in's participants of topic 401, as the data manager asks for them.
    Users participantsOfTheServer() {
        auto recorder = std::make_shared<ApiRecorder>();
        auto client = ProtocolTools::sharedProtocolTools();
        client->setDelegate(recorder);
        // 0 and 15 are only what is asked for. The number of participants returned is up to the
        // server, which is how a fault can answer the same request with 100,000.
        client->getTopicUserListWithStart(0, 15, Value("401"), Dictionary{{"protocol", "actors"}});
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method has to
        // return a list. Without an answer the caller gets an empty list, as it does when the data
        // cannot be read as users, so callers check the list themselves.
        EXPECT_TRUE(recorder->waitFor(1));
        if (recorder->answers.empty()) return {};
        return VQTopicUser::usersWithArray(recorder->answers[0].first.get("data")).value_or(Users{});
    }

    std::shared_ptr<VQTopicHeaderView> header;
    std::vector<double> changes;
};

TEST_F(TopicHeaderTest, StartsWithItsFirstLayout) {
    // The numbers fit together: the banner leaves 9 on each side (9 + 302 + 9 = 320), and the
    // participants' box ends at 219 + 125 = 344, with 4 below it making 348.
    EXPECT_EQ(header->frame(), (platform::Rect{0, 0, 320, 348}));
    EXPECT_EQ(header->banner()->frame(), (platform::Rect{9, 0, 302, 151}));
    EXPECT_EQ(header->banner()->image(), platform::imageNamed("bigpic_default"));
    EXPECT_TRUE(header->joinButton()->isHidden());
    EXPECT_EQ(header->participantsBox()->frame(), (platform::Rect{9, 219, 302, 125}));
    EXPECT_EQ(header->userListViewOrPointView(), nullptr);
}

// The kinds differ in where the title comes from: with cooperate at 12, kind 2 puts the number
// into its text, while kind 1 has a fixed sentence without it.
TEST_F(TopicHeaderTest, EachKindFillsItsTagJoinButtonAndTitle) {
    struct Case {
        const char* type;
        const char* tag;  // null: no tag
        bool joins;
        const char* title;
    };
    const Case cases[] = {
        {"1", "tag_solicitation", true, "目前有以下用户参加"},
        {"2", "tag_discuss", true, "目前有12个观点"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A new header for each case, so that a tag or title left by the case before cannot pass
        // for one set by this case.
        header = VQTopicHeaderView::headerView();
        header->setBaseUIWith(*topic(c.type, {{"cooperate", "12"}}));
        EXPECT_EQ(header->kindTag()->image(), platform::imageNamed(c.tag));
        EXPECT_EQ(header->joinButton()->isHidden(), !c.joins);
        EXPECT_EQ(header->participantsTitle()->text(), c.title);
        EXPECT_EQ(header->titleLabel()->text(), "夏天的第一支冰淇淋");
    }
    // A kind the client does not know changes none of them.
    header = VQTopicHeaderView::headerView();
    // Built from id and type alone instead of through topic(), so the header also has to cope with
    // an item that was given no title and no count.
    auto other = VQTopicItem::topicItemWithOnlyIdAndType({{"topic_id", "9"}, {"topic_type", "3"}});
    header->setBaseUIWith(*other);
    EXPECT_EQ(header->kindTag()->image(), nullptr);
    EXPECT_TRUE(header->joinButton()->isHidden());
    EXPECT_EQ(header->participantsTitle()->text(), "");
}

// The button and its label follow the scheme of luckey_url: http and https show them, anything
// else keeps them hidden, so an address of another kind never gets a button to open it.
TEST_F(TopicHeaderTest, ThePrizeShowsOnlyForAWebAddress) {
    const std::pair<const char*, bool> cases[] = {
        {"http://prize.example/page", true}, {"https://prize.example/page", true}, {"", false},
        {"javascript:alert(1)", false},      {"file:///etc/passwd", false},        {"tavo://open", false},
    };
    // All addresses go through the same header, the two web addresses first. The cases after them
    // thus also check that a prize already on show is hidden again when the next topic has none.
    for (const auto& [address, shown] : cases) {
        header->setBaseUIWith(*topic("1", {{"luckey_url", address}}));
        EXPECT_EQ(header->prizeButton()->isHidden(), !shown) << address;
        EXPECT_EQ(header->prizeLabel()->isHidden(), !shown) << address;
    }
}

TEST_F(TopicHeaderTest, WithoutADescriptionTheParticipantsFollowTheBanner) {
    header->setBaseUIWith(*topic("1"));
    EXPECT_TRUE(header->descriptionBox()->isHidden());
    header->layoutDynamicSubviews();
    // The banner ends at 151 and a gap of 4 puts the box at 155, up from 219 in the first layout.
    // With nothing in its slot the box is 54 high, and 4 below it give a header of 213.
    EXPECT_EQ(header->participantsBox()->frame().y(), 155);
    EXPECT_EQ(header->frame().height(), 155 + 54 + 4);
}

// The two directions report at different times: growth is reported within
// setDescriptionOpen(true), the shrink only once the closing animation has ended. A listener that
// resizes on each report thus makes room before the text opens and takes it away after the boxes
// have moved.
TEST_F(TopicHeaderTest, OpeningReportsGrowthAtOnceAndClosingReportsTheShrinkAfterwards) {
    header->setBaseUIWith(*topic(
        "1", {{"description", std::string(40, 'x') + "，这是一个很长很长的话题介绍，讲了很多很多的事情，一行放不下"}}));
    EXPECT_FALSE(header->showAllButton()->isHidden());
    header->layoutDynamicSubviews();
    finishAnimations();
    // Filling and laying out the header may already have reported changes; they are dropped so
    // that the counts below cover only opening and closing.
    changes.clear();

    header->setDescriptionOpen(true);
    EXPECT_GT(header->descriptionLabel()->numberOfLines(), 1);
    EXPECT_EQ(header->showAllButton()->titleForState(platform::ControlStateNormal), topics::kFold);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_GT(changes[0], 0);
    header->setDescriptionOpen(true);  // already open: nothing
    EXPECT_EQ(changes.size(), 1u);

    header->setDescriptionOpen(false);
    EXPECT_EQ(changes.size(), 1u);  // not before the boxes moved up
    finishAnimations();
    ASSERT_EQ(changes.size(), 2u);
    // The shrink has to cancel the growth exactly. Otherwise a listener that adds up the reports
    // would drift a little further from the real height with every open and close.
    EXPECT_DOUBLE_EQ(changes[1], -changes[0]);
    EXPECT_EQ(header->descriptionLabel()->numberOfLines(), 1);
}

TEST_F(TopicHeaderTest, AOneLineDescriptionHasNoButtonButStillOpens) {
    header->setBaseUIWith(*topic("1", {{"description", "短介绍"}}));
    EXPECT_TRUE(header->showAllButton()->isHidden());
    EXPECT_TRUE(header->arrow()->isHidden());
    // Called directly with a null sender, since the button that would normally send it is hidden
    // for a text this short.
    header->openOrHideDescription(nullptr);
    EXPECT_EQ(header->descriptionLabel()->numberOfLines(), 2);  // one line, plus one
}

TEST_F(TopicHeaderTest, TheStripShowsArrowsOnlyWhenParticipantsOverflow) {
    struct Case {
        int count;
        bool arrows;
        double contentWidth;
        double firstX;
    };
    // A participant takes 62: an avatar 54 wide and a gap of 8. Four need 248 and fit in the
    // strip's 280, so the content stays 280 wide and starts at 0. Five need 310, so the arrows
    // appear and an inset of 16 on each side makes 310 + 32 = 342, with the first avatar at 16.
    const Case cases[] = {{4, false, 280, 0}, {5, true, 342, 16}, {1, false, 280, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto strip = VQTopicUserListView::initWithPoint({0, 0});
        strip->setUserListWith(users(c.count));
        EXPECT_EQ(strip->usesArrows(), c.arrows);
        EXPECT_EQ(strip->leftArrow()->isHidden(), !c.arrows);
        EXPECT_EQ(strip->scrollView()->contentSize().width, c.contentWidth);
        EXPECT_EQ(strip->scrollView()->subviews().front()->frame().x(), c.firstX);
    }
}

TEST_F(TopicHeaderTest, TheServersParticipantsFillTheSlotAndTheHeaderGrows) {
    const Users participants = participantsOfTheServer();
    ASSERT_FALSE(participants.empty());

    header->setBaseUIWith(*topic("1"));
    auto strip = VQTopicUserListView::initWithPoint({0, 0});
    strip->setUserListWith(participants);
    // The strip gets its list before it goes into the slot. The header then moves it from 0, 0 to
    // its place at 11, 44 and grows the box around its height.
    header->addUserListViewOrPointView(strip);

    EXPECT_EQ(header->userListViewOrPointView(), strip);
    EXPECT_EQ(strip->frame(), (platform::Rect{11, 44, 280, 72}));
    // The 54 around the content is the 44 above it plus 10 below, so the box follows whatever is
    // put in: 126 for the strip, 74 for the text of height 20 further down.
    EXPECT_EQ(header->participantsBox()->frame().height(), 72 + 54);
    EXPECT_EQ(header->frame().height(), header->participantsBox()->frame().maxY() + 4);
    EXPECT_EQ(strip->usesArrows(), participants.size() > 4);
    const double inset = participants.size() > 4 ? 16 : 0;
    // With 4 participants this is 248, raised to the strip's own 280; with 15 it would be 930 + 32
    // = 962.
    EXPECT_EQ(strip->scrollView()->contentSize().width,
              std::max(62.0 * static_cast<double>(participants.size()) + 2 * inset, 280.0));

    // A text while the next list loads replaces the strip.
    auto text = platform::make<platform::Label>(platform::Rect{0, 0, 280, 20});
    header->addUserListViewOrPointView(text);
    EXPECT_EQ(strip->superview(), nullptr);
    EXPECT_EQ(header->participantsBox()->frame().height(), 20 + 54);
    // Null does not empty the slot: the view added last stays in place.
    header->addUserListViewOrPointView(nullptr);
    EXPECT_EQ(header->userListViewOrPointView(), text);
}

// The participants' views in the strip, by their x.
std::map<double, std::shared_ptr<VQTopicUserView>> avatarsOf(const VQTopicUserListView& strip) {
    // Only avatars are kept; other subviews fail the cast. Looking up a double by its exact value
    // works here because the positions are whole numbers, which a double holds exactly even in the
    // millions.
    std::map<double, std::shared_ptr<VQTopicUserView>> avatars;
    for (const auto& view : strip.scrollView()->subviews())
        if (auto avatar = std::dynamic_pointer_cast<VQTopicUserView>(view)) avatars[avatar->frame().x()] = avatar;
    return avatars;
}

TEST_F(TopicHeaderTest, AHundredThousandParticipantsMakeOnlyTheAvatarsNearWhatTheStripShows) {
    // The fault has to be in place before the participants are asked for, as it changes the answer
    // to that request.
    server_->faults().setForType("get_topic_actors", server::Fault::manyItems(100'000));
    const Users participants = participantsOfTheServer();
    ASSERT_EQ(participants.size(), 100'000u);

    auto strip = VQTopicUserListView::initWithPoint({0, 0});
    strip->setUserListWith(participants);
    auto avatars = strip->scrollView();
    // 6,200,000 for the participants and 32 for the insets: the content has its full width
    // although only a few avatars exist, so scrolling behaves as if all were there.
    EXPECT_EQ(avatars->contentSize().width, 62.0 * 100'000 + 2 * 16);
    // The strip shows four and a half; with a strip's width on each side, about fourteen.
    constexpr std::size_t kNearby = 16;
    auto made = avatarsOf(*strip);
    EXPECT_LE(made.size(), kNearby);
    ASSERT_TRUE(made.contains(16));
    EXPECT_EQ(made[16]->nameLabel()->text(), participants[0]->nickname().value_or(""));

    // At the end: the last participant at its place, the first ones gone.
    avatars->setContentOffset({avatars->contentSize().width - VQTopicUserListView::kWidth, 0});
    made = avatarsOf(*strip);
    EXPECT_LE(made.size(), kNearby);
    EXPECT_FALSE(made.contains(16));
    // 6,199,954. The avatar ends 54 later at 6,200,008, and its gap of 8 and the inset of 16 fill
    // the content up to 6,200,032.
    const double lastX = 16 + 62.0 * 99'999;
    ASSERT_TRUE(made.contains(lastX));
    EXPECT_EQ(made[lastX]->frame(), (platform::Rect{lastX, 0, 54, 72}));
    EXPECT_EQ(made[lastX]->nameLabel()->text(), participants[99'999]->nickname().value_or(""));
}

// Keeps every reported index in order, so a tap reported twice or with a wrong index shows in the
// comparison.
struct PointTaps : VQTopicPointViewDelegate {
    void vqTopicPointView(VQTopicPointView&, std::int64_t clicked) override { taps.push_back(clicked); }
    std::vector<std::int64_t> taps;
};

std::vector<std::shared_ptr<VQTopicPoint>> points(int count, const std::string& agreed = "0") {
    std::vector<std::shared_ptr<VQTopicPoint>> list;
    for (int i = 0; i < count; ++i)
        list.push_back(VQTopicPoint::pointWithDictionary({{"point_id", std::to_string(i)},
                                                          {"point_title", "观点" + std::to_string(i)},
                                                          {"point_num", "3"},
                                                          {"agreed", agreed}}));
    return list;
}

TEST_F(TopicHeaderTest, ThePointsPanelEndsWithTheMoreButton) {
    struct Case {
        int count;
        std::int64_t moreIndex;
    };
    // At most three points are shown, so the button for more sits at the smaller of count and 3:
    // first when there are no points, after both of two, and in the fourth slot for five.
    const Case cases[] = {{0, 0}, {2, 2}, {5, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto panel = VQTopicPointView::initWithPoint({0, 0});
        auto taps = std::make_shared<PointTaps>();
        panel->setDelegate(taps);
        // The limit is set before the points, so it already holds when the panel makes its
        // buttons.
        panel->setShowCount(3);
        panel->setPointWith(points(c.count));
        ASSERT_EQ(panel->subviews().size(), static_cast<std::size_t>(c.moreIndex + 1));
        auto more = platform::objectCast<platform::Button>(panel->subviews().back());
        EXPECT_EQ(more->titleForState(platform::ControlStateNormal), topics::kMorePoints);
        EXPECT_EQ(more->frame(), VQTopicPointView::slots()[static_cast<std::size_t>(c.moreIndex)]);
        more->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
        // The button reports the index just past the last point shown. With five points that is 3,
        // which is also the index of a point in the full list, so a delegate has to compare with
        // the number shown, not with the size of the list.
        EXPECT_EQ(taps->taps, std::vector<std::int64_t>{c.moreIndex});
    }
}

TEST_F(TopicHeaderTest, AnAgreedPointIsGreyAndCannotBeTappedAgain) {
    auto panel = VQTopicPointView::initWithPoint({0, 0});
    panel->setPointWith(points(1));
    auto button = platform::objectCast<platform::Button>(panel->subviews().front());
    EXPECT_TRUE(button->isEnabled());
    auto agreed = points(1, "1").front();
    panel->updatePointWith(*agreed, 0);
    // Fetched from the panel again, so the checks hold whether the update changes the old button
    // or puts a new one in its place. The point is still in front because the button for more
    // comes last.
    button = platform::objectCast<platform::Button>(panel->subviews().front());
    // The point at index 0 carries the base tag itself, also after an update.
    EXPECT_EQ(button->tag(), VQTopicPointView::kTagBase);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(VQTopicPointView::getColorWithAgreedPoint(*agreed), platform::Color::rgb255(219, 219, 219));
}

}  // namespace
}  // namespace tavo::testing
