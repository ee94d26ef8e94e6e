// The series cards of the search results: a card's episode buttons and rows, its
// information lines and source picker, the stack's "展开更多", and on the search screen
// against the stand-in server the stack as the results' header, a failed request for more
// cards, a late answer for a source chosen before, and the swipe between sorts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/discovery/search/SearchResultsPager.h"
#include "app/discovery/search/VQSearchImportantShow.h"
#include "app/discovery/search/VQSearchTitleCell.h"
#include "app/discovery/search/VQSearchTitleCellSourceView.h"
#include "app/services/ServiceHosts.h"
#include "app/services/Tools.h"
#include "platform/ui/ViewController.h"
#include "server/Fault.h"
#include "tests/app/discovery/SearchScreenTest.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Button;

// Builds one record per index in the order given. The order matters: a falling list is what makes
// a card show its newest badge, and a jump in the numbers is what makes it show a gap. The index
// is sent as text.
Array episodes(const std::vector<int>& indexes) {
    Array list;
    for (int index : indexes)
        list.emplace_back(Dictionary{{"flvid", "ep" + std::to_string(index)},
                                     {"index", std::to_string(index)},
                                     {"title", "第" + std::to_string(index) + "期 街角小店"}});
    return list;
}

// Walks through the seven sites and starts again after the last, so counts up to 7 give distinct
// sources and an eighth would repeat sohu.com. Each id joins the same series number to its site.
Array sources(std::size_t count) {
    const char* sites[] = {"sohu.com", "letv.com", "tudou.com", "youku.com", "iqiyi.com", "qq.com", "pptv.com"};
    Array list;
    for (std::size_t i = 0; i < count; ++i)
        list.emplace_back(Dictionary{{"site", sites[i % 7]}, {"id", "5001@" + std::string(sites[i % 7])}});
    return list;
}

// Fills in a whole series record so that a test varies only what it checks: the type, the site,
// the episodes and the number of sources. The fixed values are expected word for word elsewhere;
// the play count 123456, for example, must read 12.4万, so its tenth is taken upwards from 12.3456.
Dictionary seriesOf(const std::string& type, const std::string& site, const std::vector<int>& indexes,
                    std::size_t sourceCount = 2) {
    return Dictionary{{"title", "北平往事"},
                      {"cover", ""},
                      {"type", type},
                      {"site", site},
                      {"actor", "小明 阿飞"},
                      {"director", "老王"},
                      {"area", "内地"},
                      {"times", "123456"},
                      {"vtype", "2"},
                      {"flvid", "900"},
                      {"opera_source", sources(sourceCount)},
                      {"opera_list", episodes(indexes)}};
}

// The record has to be set before initUI, since the card lays out its labels, buttons and height
// from it.
std::shared_ptr<VQSearchTitleCell> cardFor(const Dictionary& series) {
    auto card = VQSearchTitleCell::fromInterface();
    card->setCellDic(series);
    card->initUI();
    return card;
}

// The episode buttons of a card, left to right.
std::vector<std::shared_ptr<Button>> episodeButtons(const VQSearchTitleCell& card) {
    std::vector<std::shared_ptr<Button>> buttons;
    // Only buttons whose tag lies from kEpisodeTag up to, but not including, kVarietyTitleTag are
    // taken. The card's other subviews would otherwise be counted as episodes.
    for (const auto& view : card.subviews())
        if (auto button = std::dynamic_pointer_cast<Button>(view); button &&
                                                                   button->tag() >= VQSearchTitleCell::kEpisodeTag &&
                                                                   button->tag() < VQSearchTitleCell::kVarietyTitleTag)
            buttons.push_back(button);
    // Subviews come in the order they were added, so the left edge decides the order here. Buttons
    // with the same x end in no fixed order, which is why callers with stacked rows should only
    // count them.
    std::sort(buttons.begin(), buttons.end(),
              [](const auto& a, const auto& b) { return a->frame().x() < b->frame().x(); });
    return buttons;
}

class SeriesCardTest : public DiscoveryTest {};

TEST_F(SeriesCardTest, TVEpisodesAreButtonsWithAGapAndABadgeForANewestFirstList) {
    struct Case {
        const char* name;
        std::vector<int> indexes;
        std::vector<std::string> titles;
        bool badge;
    };
    // The list 1, 2, 19, 20 jumps after its second entry, so four episodes give five buttons with
    // "..." in the middle. The falling list 20 to 17 has no jump but earns the badge. Three
    // episodes and none at all give neither.
    const Case cases[] = {
        {"a gap between the second and the third", {1, 2, 19, 20}, {"1", "2", "...", "19", "20"}, false},
        {"newest first", {20, 19, 18, 17}, {"20", "19", "18", "17"}, true},
        {"three", {1, 2, 3}, {"1", "2", "3"}, false},
        {"none", {}, {}, false},
    };
    for (const Case& c : cases) {
        auto card = cardFor(seriesOf(VQSearchTitleCell::kTV, ServiceHosts::siteDomain(), c.indexes));
        std::vector<std::string> titles;
        for (const auto& button : episodeButtons(*card))
            titles.push_back(button->titleForState(platform::ControlStateNormal));
        EXPECT_EQ(titles, c.titles) << c.name;
        EXPECT_EQ(card->viewWithTag(VQSearchTitleCell::kNewBadgeTag) != nullptr, c.badge) << c.name;
        // The episode area is part of a TV card's height even when the list is empty, so all four
        // cases expect the same height.
        EXPECT_EQ(card->frame().height(), VQSearchTitleCell::kHeight + VQSearchTitleCell::kTVAreaHeight) << c.name;
    }
    auto gapped = episodeButtons(*cardFor(seriesOf(VQSearchTitleCell::kTV, "", {1, 2, 19, 20})));
    ASSERT_EQ(gapped.size(), 5u);
    EXPECT_FALSE(gapped[2]->isEnabled()) << "\"...\" plays nothing";
    // Tags count episodes in the list, not buttons in the row. The "19" is the fourth button but
    // the third episode, so its tag is kEpisodeTag + 2; numbering by button would play "20"
    // instead.
    EXPECT_EQ(gapped[3]->tag(), VQSearchTitleCell::kEpisodeTag + 2)
        << "the button after the gap plays the third episode";
}

TEST_F(SeriesCardTest, AVarietyShowListsItsFourNewestEpisodesAsRows) {
    // Six episodes, newest first, are offered so that the limit of four rows leaves two out.
    auto card = cardFor(seriesOf(VQSearchTitleCell::kVariety, ServiceHosts::siteDomain(), {6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(episodeButtons(*card).size(), 4u);
    for (int i = 0; i < 4; ++i) {
        auto title =
            std::dynamic_pointer_cast<platform::Label>(card->viewWithTag(VQSearchTitleCell::kVarietyTitleTag + i));
        ASSERT_TRUE(title);
        // Row 0 must show episode 6 and row 3 episode 3, so the rows follow the list from its
        // start.
        EXPECT_EQ(title->text(), "第" + std::to_string(6 - i) + "期 街角小店");
    }
    auto badge = card->viewWithTag(VQSearchTitleCell::kNewBadgeTag);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->frame().y(), VQSearchTitleCell::kHeight) << "on the first row";
    // Each of the four rows adds 44 points below the fixed part of the card.
    EXPECT_EQ(card->frame().height(), VQSearchTitleCell::kHeight + 4 * 44);
    // Removing the detail part has to take the episode buttons away and give their height back as
    // well, or the next card in a stack would be placed too low.
    card->removeDetailBtn();
    EXPECT_EQ(card->frame().height(), VQSearchTitleCell::kHeight);
    EXPECT_TRUE(episodeButtons(*card).empty());
}

TEST_F(SeriesCardTest, TheInformationLinesFollowTheTypeAndTheSite) {
    struct Case {
        const char* type;
        bool ownSite;
        const char* first;
        const char* second;
        const char* secondValue;
    };
    // On the site's own series the second line is the play count, whatever the type, and the first
    // names the actors or, for a variety show, the hosts. On another site no play count is shown:
    // a TV series and a plain video show director and actors, a variety show its hosts and area.
    // The source button appears only for another site.
    const Case cases[] = {
        {VQSearchTitleCell::kTV, true, "主演：", "播放：", "12.4万"},
        {VQSearchTitleCell::kVariety, true, "主持：", "播放：", "12.4万"},
        {VQSearchTitleCell::kFilm, true, "主演：", "播放：", "12.4万"},
        {VQSearchTitleCell::kTV, false, "导演：", "主演：", "小明 阿飞"},
        {VQSearchTitleCell::kVariety, false, "主持：", "地区：", "内地"},
        {VQSearchTitleCell::kVideo, false, "导演：", "主演：", "小明 阿飞"},
    };
    for (const Case& c : cases) {
        auto card = cardFor(seriesOf(c.type, c.ownSite ? ServiceHosts::siteDomain() : "sohu.com", {1, 2, 3}));
        const std::string name = std::string(c.type) + (c.ownSite ? " own site" : " other site");
        EXPECT_EQ(card->mainActorPreL()->text(), c.first) << name;
        EXPECT_EQ(card->playTimesOrZonePreL()->text(), c.second) << name;
        EXPECT_EQ(card->playTimesOrZoneL()->text(), c.secondValue) << name;
        EXPECT_EQ(card->sourceBtn()->isHidden(), c.ownSite) << name;
        if (!c.ownSite) {
            // The button shows a readable name and not the domain: sohu.com becomes 搜狐.
            EXPECT_EQ(card->sourceBtn()->titleForState(platform::ControlStateNormal), "搜狐") << name;
        }
    }
    // For a TV series on another site the director is the first line, so emptying it must hide
    // both the heading and the value there, while the actors on the second line stay visible.
    Dictionary noDirector = seriesOf(VQSearchTitleCell::kTV, "sohu.com", {1});
    noDirector.set("director", "");
    auto card = cardFor(noDirector);
    EXPECT_TRUE(card->mainActorPreL()->isHidden()) << "an empty value hides its line";
    EXPECT_TRUE(card->mainActorL()->isHidden());
    EXPECT_FALSE(card->playTimesOrZoneL()->isHidden());
}

TEST_F(SeriesCardTest, ThePickerListsTheSourcesAndOneSourceHasNone) {
    // The picker is added to the parent controller's view and not to the card, so the card needs a
    // host with a real frame before its source button is tapped.
    auto host = platform::make<platform::ViewController>();
    host->view()->setFrame({0, 0, 320, 568});
    // With a single source the arrow is hidden, yet the button can still be tapped; the tap must
    // then open nothing.
    auto single = cardFor(seriesOf(VQSearchTitleCell::kTV, "sohu.com", {1, 2, 3}, 1));
    single->setParentVC(host);
    EXPECT_TRUE(single->sourceArrowIV()->isHidden());
    single->sourceBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_FALSE(single->sourceV()) << "nothing to choose from";

    // Seven sources are one more than the picker shows at once, which separates its height from
    // its number of rows.
    auto card = cardFor(seriesOf(VQSearchTitleCell::kTV, "sohu.com", {1, 2, 3}, 7));
    card->setParentVC(host);
    EXPECT_FALSE(card->sourceArrowIV()->isHidden());
    card->sourceBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(card->sourceV());
    EXPECT_EQ(card->sourceV()->superview(), host->view());
    // The height stops at 174 points, or 29 for each of six rows, while the table still holds all
    // seven.
    EXPECT_EQ(card->sourceV()->frame().height(), 174) << "six rows; the seventh scrolls";
    EXPECT_EQ(card->sourceV()->sourceTV()->numberOfRowsInSection(0), 7u);
    ASSERT_TRUE(card->bgBtn());
    // A tap on the dimmed background must drop both the picker and the background itself. A
    // background left behind would go on covering the host's view.
    card->bgBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_FALSE(card->sourceV()) << "the dimmed screen closes the picker";
    EXPECT_FALSE(card->bgBtn());
}

// Records what the stack asks of the search screen.
class MoreRecorder : public VQSearchImportantShowDelegate {
public:
    // Keeps the flag of each call in order: false when the tap only opened cards already held,
    // true when more must be fetched.
    void onClickMoreBtn(bool fetchMore) override { asked.push_back(fetchMore); }
    std::vector<bool> asked;
};

TEST_F(SeriesCardTest, TheStackShowsOneCardThenTheOthersThenAsksForMore) {
    auto recorder = std::make_shared<MoreRecorder>();
    auto stack = VQSearchImportantShow::fromInterface();
    stack->setDelegate(recorder);
    stack->initUI();
    // Appends to the records the stack already holds and then reloads, as an answer with a further
    // page would. Nothing is cleared, so a second call tests that a stack once opened stays open.
    auto add = [&](int cards) {
        for (int i = 0; i < cards; ++i) stack->array().emplace_back(seriesOf(VQSearchTitleCell::kFilm, "", {1}));
        stack->reloadData();
    };
    // The search has nine cards but only five are held. That gap gives the button two jobs: the
    // first tap shows the held five, the second asks for the rest.
    stack->setCount(9);
    add(5);
    // Before any tap a single card is made, however many records are held.
    ASSERT_EQ(stack->cards().size(), 1u);
    const double cardHeight = stack->cards()[0]->frame().height();
    EXPECT_FALSE(stack->moreBtn()->isHidden());
    EXPECT_EQ(stack->moreBtn()->frame().y(), cardHeight + 6);
    EXPECT_EQ(stack->frame().height(), cardHeight + VQSearchImportantShow::kMoreButtonArea);

    stack->moreBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(stack->cards().size(), 5u);
    EXPECT_EQ(recorder->asked, std::vector<bool>{false});
    EXPECT_TRUE(stack->moreBtn()->isEnabled());
    stack->moreBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    // The button is off while the request is out, so a further tap cannot ask for the same cards
    // twice. The reload that brings the new cards settles its state again.
    EXPECT_FALSE(stack->moreBtn()->isEnabled());
    EXPECT_EQ(recorder->asked, (std::vector<bool>{false, true}));
    add(4);
    EXPECT_EQ(stack->cards().size(), 9u);
    EXPECT_TRUE(stack->moreBtn()->isHidden()) << "every card of the search is shown";
    // With the button hidden its area is no longer added, so the height is the nine cards alone.
    EXPECT_EQ(stack->frame().height(), 9 * cardHeight);

    auto lone = VQSearchImportantShow::fromInterface();
    lone->initUI();
    // One card out of one leaves nothing to open or fetch, so the button is hidden from the start.
    lone->setCount(1);
    lone->array().emplace_back(seriesOf(VQSearchTitleCell::kFilm, "", {1}));
    lone->reloadData();
    EXPECT_TRUE(lone->moreBtn()->isHidden());
}

// Runs the cards on the real search screen, where they come from the server's answers and not from
// hand-made records.
class SeriesScreenTest : public SearchScreenTest {
protected:
    // Gives null both when the screen has no stack and when the stack has no cards, so a test must
    // assert the result before using it.
    std::shared_ptr<VQSearchTitleCell> firstCard() {
        auto cards = screen->importantShow() ? screen->importantShow()->cards()
                                             : std::vector<std::shared_ptr<VQSearchTitleCell>>{};
        return cards.empty() ? nullptr : cards.front();
    }
    // Reduces a list of episodes to its ids, so two lists compare by content and order without
    // their other fields.
    static std::vector<std::string> idsOf(const Array& list) {
        std::vector<std::string> ids;
        for (const Value& item : list) ids.push_back(item["flvid"].stringValue());
        return ids;
    }
};

TEST_F(SeriesScreenTest, TheCardsHeadTheResultsAndExpand) {
    // The expected cards are read straight from the server's own data, so the test follows that
    // data and not a copy of it.
    const Array expected = server_->site().searchApi().seriesMatching("海");
    // The later numbers rest on four matches for this word; other sample data should fail here and
    // not further down.
    ASSERT_EQ(expected.size(), 4u);
    ASSERT_TRUE(searched("海"));
    ASSERT_TRUE(screen->importantShow());
    EXPECT_EQ(screen->showTV()->tableHeaderView(), screen->importantShow());
    EXPECT_EQ(screen->isHasImportantData(), VQSearchViewController::kHasData);
    EXPECT_EQ(screen->importantShow()->count(), 4);
    ASSERT_EQ(screen->importantShow()->cards().size(), 1u);
    EXPECT_EQ(firstCard()->videoTitleL()->text(), expected[0]["title"].stringValue());
    // The first card must hold its episodes in the order the server lists them.
    EXPECT_EQ(idsOf(firstCard()->cellDetailArray()), idsOf(expected[0]["opera_list"].array()));
    EXPECT_FALSE(screen->normalShowArray().empty()) << "the videos follow the cards";

    screen->importantShow()->moreBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(screen->importantShow()->cards().size(), 4u);
    EXPECT_TRUE(screen->importantShow()->moreBtn()->isHidden());
    // The table sees the stack as its header, so the header's height must grow to the position
    // after the last card. At the old height the opened cards would lie over the videos.
    EXPECT_EQ(screen->showTV()->tableHeaderView()->frame().height(), screen->importantShow()->nextCellPos());
    EXPECT_EQ(answered("get_search_series_videos"), 1) << "the held cards needed no request";
}

TEST_F(SeriesScreenTest, AnAnswerOfThousandsOfCardsHoldsOnlyThePageItAskedFor) {
    // The fault swells only the first answer, to 1000 items, whatever page size the screen asked
    // for.
    server_->faults().setForType("get_search_series_videos", server::Fault::manyItems(1000).times(1));
    ASSERT_TRUE(searched("海"));
    auto stack = screen->importantShow();
    ASSERT_TRUE(stack);
    const auto page = static_cast<std::size_t>(SearchResultsPager::kSeriesPageSize);
    // The surplus has to be cut when the answer is stored. Cutting only the cards on display would
    // let the tap below create a thousand views.
    EXPECT_EQ(stack->array().size(), page);
    stack->moreBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(stack->cards().size(), page) << "\"展开更多\" shows the page, not the whole answer";
}

TEST_F(SeriesScreenTest, AFailedRequestForMoreCardsKeepsThoseShownAndAsksAgain) {
    ASSERT_TRUE(searched("海"));
    auto stack = screen->importantShow();
    ASSERT_TRUE(stack);
    // The search really has four cards, all held, so without this the button would hide after the
    // first tap and never ask for more.
    stack->setCount(9);  // as if the site had more than it sent
    stack->moreBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_EQ(stack->cards().size(), 4u);
    // Set only after the search has been answered, so the fault meets the second request and the
    // third goes through.
    server_->faults().setForType("get_search_series_videos", server::Fault::htmlPage(502).times(1));
    stack->moreBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_FALSE(stack->moreBtn()->isEnabled());
    // The failed answer is the second of this type, after the one from the search itself. Waiting
    // for it makes sure that the checks below see the screen after the failure.
    ASSERT_TRUE(answersIn("get_search_series_videos", 2));
    EXPECT_EQ(screen->importantShow(), stack);
    EXPECT_EQ(stack->cards().size(), 4u) << "the cards shown stay";
    EXPECT_EQ(screen->showTV()->tableHeaderView(), stack);
    EXPECT_EQ(screen->isHasImportantData(), VQSearchViewController::kHasData);
    // The button was switched off when the request left, so the failure has to switch it on again
    // or the user could not retry.
    EXPECT_TRUE(stack->moreBtn()->isEnabled()) << "the button asks again";

    stack->moreBtn()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    ASSERT_TRUE(answersIn("get_search_series_videos", 3));
    std::vector<std::string> starts;
    for (const auto& request : server_->requestLog().entriesOfType("get_search_series_videos"))
        starts.push_back(request.params.get("start").stringValue());
    // Four cards are held and the start counts from 1, so the next page begins at 5. The failure
    // must not have moved it on.
    EXPECT_EQ(starts.back(), "5");
    // The answer's own total replaces the 9 set above; four shown out of four then hides the
    // button.
    EXPECT_EQ(stack->count(), 4) << "nothing more after all";
    EXPECT_TRUE(stack->moreBtn()->isHidden());
}

TEST_F(SeriesScreenTest, ALateAnswerForASourceChosenBeforeNeverReplacesTheEpisodes) {
    ASSERT_TRUE(searched("北平往事"));
    auto card = firstCard();
    ASSERT_TRUE(card);
    const Array& choices = card->cellDic().get("opera_source").array();
    ASSERT_EQ(choices.size(), 2u);
    // Copied before any source is chosen, since the card's list is replaced as answers come in.
    const Array ownEpisodes = card->cellDetailArray();
    const double height = card->frame().height();
    // The relay takes over as the protocol's delegate and counts answers by request type, which
    // lets the test know when the late one has come.
    auto cardRelay = std::make_shared<AnswerRelay<VQSearchTitleCell>>(card);
    card->protocol()->setDelegate(cardRelay);
    // The delay of one second applies once, to the request of the first choice, so its answer
    // arrives after that of the second.
    server_->faults().setForType("get_external_series_videos", server::Fault::delay(1.0).times(1));
    card->onClickSourceTV(1);  // another site, answered last
    card->onClickSourceTV(0);  // back to the series' own listing
    // Both answers must be in before the checks. After the first alone the episodes would be right
    // even if a late answer could still overwrite them.
    ASSERT_TRUE(waitFor([&] { return cardRelay->answers["get_external_series_videos"] >= 2; }));
    EXPECT_EQ(idsOf(card->cellDetailArray()), idsOf(ownEpisodes));
    EXPECT_EQ(card->frame().height(), height) << "the same episodes, the same height";
    // The button must name the source chosen last, in its readable form, and not the one whose
    // answer came last.
    EXPECT_EQ(card->sourceBtn()->titleForState(platform::ControlStateNormal),
              Tools::changeWorld(choices[0]["site"].stringValue()));
}

// Opening a source with 5000 episodes must not create 5000 views, since all but the first few
// would lie outside the card.
TEST_F(SeriesScreenTest, ASourceWithThousandsOfEpisodesMakesOnlyTheButtonsThatStartOnTheCard) {
    constexpr std::size_t kEpisodes = 5000;
    ASSERT_TRUE(searched("北平往事"));
    auto card = firstCard();
    ASSERT_TRUE(card);
    server_->faults().setForType("get_external_series_videos", server::Fault::manyItems(kEpisodes).times(1));
    card->onClickSourceTV(1);
    // The card keeps the full list; the limit is on the buttons alone.
    ASSERT_TRUE(waitFor([&] { return card->cellDetailArray().size() == kEpisodes; }));
    const auto buttons = episodeButtons(*card);
    ASSERT_FALSE(buttons.empty());
    EXPECT_LT(buttons.size(), kEpisodes) << "the card clips its row: most buttons could never show";
    EXPECT_LT(buttons.back()->frame().x(), VQSearchTitleCell::kWidth) << "no button starts past the card";
    // Together with the check above this pins the last button to the final 50 points of the card:
    // it starts inside the edge, and no room is left for another start.
    EXPECT_GE(buttons.back()->frame().x() + 50, VQSearchTitleCell::kWidth) << "the row reaches the card's edge";
    EXPECT_EQ(card->frame().height(), VQSearchTitleCell::kHeight + VQSearchTitleCell::kTVAreaHeight);
}

TEST_F(SeriesScreenTest, ASwipeChangesTheSortOnlyOnceTheCardsHaveScrolledAway) {
    ASSERT_TRUE(searched("海"));
    ASSERT_TRUE(screen->importantShow());
    // While the cards are visible a swipe must change nothing and send nothing; the list of sorts
    // at the end would show an extra request.
    screen->didSwipe(platform::SwipeDirectionRight);
    EXPECT_EQ(screen->currentSort(), VQNormalSectionV::kAll) << "the cards are in view";
    // An offset of exactly the header's height is the first position at which no card is in view.
    screen->showTV()->setContentOffset({0, screen->importantShow()->frame().height()});
    screen->didSwipe(platform::SwipeDirectionRight);
    EXPECT_EQ(screen->currentSort(), VQNormalSectionV::kDuration) << "right from the first wraps to the last";
    // The new results are awaited before the next swipe, so the two changes of sort cannot
    // overlap.
    ASSERT_TRUE(answersIn("get_search_videos", 2));
    // Set again so that the second swipe does not depend on where the new results left the list.
    screen->showTV()->setContentOffset({0, screen->importantShow()->frame().height()});
    screen->didSwipe(platform::SwipeDirectionLeft);
    EXPECT_EQ(screen->currentSort(), VQNormalSectionV::kAll) << "left from the last wraps to the first";
    ASSERT_TRUE(answersIn("get_search_videos", 3));
    std::vector<std::string> sorts;
    for (const auto& request : server_->requestLog().entriesOfType("get_search_videos"))
        sorts.push_back(request.params.get("sort").stringValue());
    // Three requests for four events: the search, then the two swipes that counted. kAll is sent
    // as "all" and kDuration as "totaltime".
    EXPECT_EQ(sorts, (std::vector<std::string>{"all", "totaltime", "all"}));
}

}  // namespace
}  // namespace tavo::testing
