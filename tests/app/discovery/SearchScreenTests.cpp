// The search screen against the stand-in server: the history, the input limit, paging
// with the footer rule and a failed load-more, the sort cache, no results and a failing
// server, and the late-answer rules with answers delayed out of order by the server.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/discovery/search/VQNormalCell.h"
#include "app/discovery/search/VQSearchGuideDataSource.h"
#include "app/discovery/search/VQSearchGuideView.h"
#include "app/discovery/search/VQSearchHistory.h"
#include "app/discovery/search/VQSearchViewController.h"
#include "app/discovery/tags/VQAllTagsControlView.h"
#include "app/kit/FadeInPicture.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "server/Fault.h"
#include "server/api/SearchApi.h"
#include "tests/app/discovery/SearchScreenTest.h"
#include "tests/support/Screenshots.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;
using platform::TextRange;
using platform::Value;

class SearchHistoryTest : public ServicesTest {};

TEST_F(SearchHistoryTest, NewestFirstDistinctAsTypedAndAtMostSix) {
    // The words live in storage under one key, so a list left from before would shift the order
    // checked here; the key is removed again at the end.
    StorageTools::removeValueForKey(VQSearchHistory::kKey);
    // Saving "a" a second time moves it to the front instead of adding it: a, then b a, then a b.
    for (const char* word : {"a", "b", "a"}) VQSearchHistory::save(word);
    EXPECT_EQ(VQSearchHistory::words(), (std::vector<std::string>{"a", "b"}));
    // Words are compared as typed, so the trailing space makes this a different word.
    VQSearchHistory::save("a ");
    EXPECT_EQ(VQSearchHistory::words(), (std::vector<std::string>{"a ", "a", "b"}));
    // Four more make seven words, one above the limit, so the oldest, "b", drops out.
    for (const char* word : {"c", "d", "e", "f"}) VQSearchHistory::save(word);
    EXPECT_EQ(VQSearchHistory::words(), (std::vector<std::string>{"f", "e", "d", "c", "a ", "a"}));
    // clear tells whether there was anything to remove: true with six words, false straight
    // afterwards.
    EXPECT_TRUE(VQSearchHistory::clear());
    EXPECT_FALSE(VQSearchHistory::clear());
    // A stored value of the wrong type reads as an empty history.
    StorageTools::saveValueWithKey(VQSearchHistory::kKey, Value("not a list"));
    EXPECT_TRUE(VQSearchHistory::words().empty());
    StorageTools::removeValueForKey(VQSearchHistory::kKey);
}

TEST(SearchInputLimit, TwentyUnitsWithoutEverCuttingACharacter) {
    // Lengths are counted in UTF-16 units, not in the bytes of the std::string: a Chinese
    // character is one unit though three bytes in UTF-8, and the emoji used below is two.
    const std::string twenty(20, 'x');
    const std::string nineteen(19, 'x');
    const std::string chinese = "北平往事北平往事北平往事北平往事北平往事";  // 20 characters, one unit each
    struct Case {
        const char* name;
        std::string text;
        TextRange range;
        std::string replacement;
        bool accepted;
    };
    // The range is the start and length of the stretch being replaced. What counts is the length
    // afterwards: 3 + 18 = 21 is refused, 3 + 17 = 20 is accepted, and 20 - 5 + 5 stays at 20. The
    // emoji takes 19 to 21 but 18 only to 20. In the last row the text already has 22 units and
    // grows further, because a text holding an emoji is not limited.
    const std::vector<Case> cases = {
        {"a 20th character", nineteen, {19, 0}, "y", true},
        {"a 21st character", twenty, {20, 0}, "y", false},
        {"a 21st Chinese character", chinese, {20, 0}, "京", false},
        {"a paste past the limit", "abc", {3, 0}, std::string(18, 'z'), false},
        {"a paste up to the limit", "abc", {3, 0}, std::string(17, 'z'), true},
        {"a replacement of a selection", twenty, {0, 5}, "12345", true},
        {"deleting at the limit", twenty, {19, 1}, "", true},
        {"an emoji of two units at 19", nineteen, {19, 0}, "😀", false},
        {"an emoji of two units at 18", std::string(18, 'x'), {18, 0}, "😀", true},
        {"any edit while the text holds an emoji", twenty + "😀", {22, 0}, "more", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchInputController::acceptsEdit(c.text, c.range, c.replacement), c.accepted) << c.name;
}

TEST_F(SearchScreenTest, AFirstPageOfThirtyOffersMoreAndTheNextPageFollows) {
    const auto all = server_->site().searchApi().videosMatching("美食", "all");
    // The case needs 31 to 60 matches: more than one page, so that the footer appears, and at most
    // two, so that the second page completes the list.
    ASSERT_GT(all.size(), 30u);
    ASSERT_LE(all.size(), 60u);
    ASSERT_TRUE(searched("美食"));
    EXPECT_EQ(shownIds(), matching("美食", "all", 30));
    // num is the total the server reports, not the 30 videos shown so far.
    EXPECT_EQ(screen->num(), static_cast<std::int64_t>(all.size()));
    EXPECT_EQ(screen->resultNum(), screen->num());
    EXPECT_TRUE(screen->showsLoadMore());
    EXPECT_EQ(VQSearchHistory::words(), std::vector<std::string>{"美食"});

    screen->loadMore();
    ASSERT_TRUE(answersIn("get_search_videos", 2));
    // Equality with the full list in order shows that the second page was appended without a gap
    // or an overlap.
    EXPECT_EQ(shownIds(), all);
    // start is an offset in videos, not a page number: page 1 asks from 30.
    EXPECT_EQ(askedStarts(), (std::vector<std::string>{"0", "30"}));
    EXPECT_FALSE(screen->isLoadingMore());
    EXPECT_FALSE(screen->showsLoadMore()) << "everything is shown";
}

TEST_F(SearchScreenTest, AFailedLoadMoreAsksForTheSamePageAgain) {
    ASSERT_TRUE(searched("美食"));
    // Set after the first search, so the failure hits the load-more and leaves the retry alone.
    server_->faults().setForType("get_search_videos", server::Fault::htmlPage(502).times(1));
    screen->loadMore();
    ASSERT_TRUE(answersIn("get_search_videos", 2));
    // The failure steps the page back from 1 to 0. Without that the next pull would ask from 60
    // and skip 30 videos.
    EXPECT_EQ(screen->pageNumber(), 0);
    EXPECT_FALSE(screen->isLoadingMore()) << "the footer is free for the next pull";
    EXPECT_EQ(shownIds(), matching("美食", "all", 30)) << "what was shown stays";
    screen->loadMore();
    ASSERT_TRUE(answersIn("get_search_videos", 3));
    // (A refused request is logged without its parameters.)
    ASSERT_EQ(askedStarts().size(), 3u);
    EXPECT_EQ(askedStarts().back(), "30");
    EXPECT_EQ(shownIds(), matching("美食", "all", 60));
}

TEST_F(SearchScreenTest, ALateAnswerForAnOlderKeywordNeverReplacesTheResults) {
    // The first videos request uses up the delay, so the second search is answered before it.
    server_->faults().setForType("get_search_videos", server::Fault::delay(1.0).times(1));
    screen->searchByWord("样片");  // its videos answer comes last
    ASSERT_TRUE(searched("美食"));
    // The late answer must have come in before the checks; otherwise they would pass without it
    // having had a chance to replace anything.
    ASSERT_TRUE(answersIn("get_search_videos", 2));
    EXPECT_EQ(screen->currentSearchStr(), "美食");
    EXPECT_EQ(shownIds(), matching("美食", "all", 30));
}

TEST_F(SearchScreenTest, ALateAnswerForAnOlderSortNeverReplacesTheResults) {
    ASSERT_TRUE(searched("集"));
    server_->faults().setForType("get_search_videos", server::Fault::delay(1.0).times(1));
    // Both taps are made without running the loop between them, so two sort requests are open at
    // once. Three answers are awaited: the search's and one for each tap.
    screen->onClickSortBtn("times", VQNormalSectionV::kHot);  // answered last
    screen->onClickSortBtn("save_time", VQNormalSectionV::kFresh);
    ASSERT_TRUE(answersIn("get_search_videos", 3));
    EXPECT_EQ(screen->currentSort(), VQNormalSectionV::kFresh);
    EXPECT_EQ(shownIds(), matching("集", "save_time", 30));
    EXPECT_EQ(screen->resultNum(), screen->num()) << "the count is that of the last \"all\" answer";
}

TEST_F(SearchScreenTest, ALateSuggestionsAnswerNeverReplacesTheCurrentOnes) {
    server_->faults().setForType("get_search_tips", server::Fault::delay(1.0).times(1));
    screen->searchTF()->setText("样片");
    screen->textChanged();  // answered last
    screen->searchTF()->setText("美");
    screen->textChanged();
    ASSERT_TRUE(answersIn("get_search_tips", 2));
    // The loop below would pass on an empty list without checking anything.
    ASSERT_FALSE(screen->keywordsArray().empty());
    for (const Value& entry : screen->keywordsArray())
        EXPECT_NE(entry["keyword"].stringValue().find("美"), std::string::npos);
    // False means the table lists suggestions and not the search history.
    EXPECT_FALSE(screen->isReloadHistoryWords());
}

TEST_F(SearchScreenTest, ASortFetchedBeforeShowsItsCachedPageAtOnce) {
    ASSERT_TRUE(searched("集"));
    screen->onClickSortBtn("times", VQNormalSectionV::kHot);
    ASSERT_TRUE(answersIn("get_search_videos", 2));
    EXPECT_EQ(shownIds(), matching("集", "times", 30));
    screen->onClickSortBtn("all", VQNormalSectionV::kAll);
    // The loop has not run since the tap, so this page can only come from the sort cache.
    EXPECT_EQ(shownIds(), matching("集", "all", 30)) << "before any answer";
    // A cached sort is still asked for again, which makes the third answer.
    ASSERT_TRUE(answersIn("get_search_videos", 3));
    EXPECT_EQ(shownIds(), matching("集", "all", 30));
}

TEST_F(SearchScreenTest, NothingFoundShowsTheHotWords) {
    ASSERT_TRUE(searched("没有这种东西的词"));
    EXPECT_EQ(screen->isHasNormalData(), VQSearchViewController::kEmpty);
    EXPECT_EQ(screen->isHasImportantData(), VQSearchViewController::kEmpty);
    EXPECT_TRUE(screen->normalShowArray().empty());
    EXPECT_TRUE(screen->allTagsV()->isHotWordMode());
    EXPECT_FALSE(screen->allTagsV()->isHidden());
    // The hot words the screen asked for at start may answer before or after the search.
    ASSERT_TRUE(waitFor([&] { return !screen->allTagsV()->hotwords().empty(); }));
    // A list this short gets one button for each word; the next test covers a list too long for
    // the area.
    EXPECT_EQ(screen->allTagsV()->contentBtnsView()->subviews().size(), screen->allTagsV()->hotwords().size());
    // A search with results has to take the hot words away again.
    ASSERT_TRUE(searched("美食"));
    EXPECT_TRUE(screen->allTagsV()->isHidden());
}

TEST_F(SearchScreenTest, ThousandsOfHotWordsMakeOnlyTheButtonsTheAreaHolds) {
    constexpr std::size_t kWords = 5000;
    ASSERT_TRUE(searched("没有这种东西的词"));
    // The words the screen asked for at start may still be on their way: wait for them, then
    // ask again from a server that grows the list.
    ASSERT_TRUE(waitFor([&] { return !screen->allTagsV()->hotwords().empty(); }));
    server_->faults().setForType("get_recommend_keywords", server::Fault::manyItems(kWords).times(1));
    screen->searchGuideV()->dataSource()->getHotWords();
    // Waiting for the full 5000 also shows that the list is stored whole and only the buttons are
    // limited.
    ASSERT_TRUE(waitFor([&] { return screen->allTagsV()->hotwords().size() == kWords; }));
    const auto& area = *screen->allTagsV()->contentBtnsView();
    const auto& buttons = area.subviews();
    ASSERT_FALSE(buttons.empty());
    EXPECT_LT(buttons.size(), kWords) << "the area does not scroll: most words could never show";
    // y grows downwards, so the largest y belongs to the lowest row. That row may run past the
    // bottom edge, but it has to start above it.
    double lowestTop = 0;
    for (const auto& button : buttons) lowestTop = std::max(lowestTop, button->frame().y());
    EXPECT_LT(lowestTop, area.bounds().height()) << "no button starts below the area";
    const auto& last = buttons.back()->frame();
    // A further row would start one gap below the last button. Once that point is at or past the
    // area's height, there is no room for another.
    EXPECT_GE(last.y() + last.height() + VQAllTagsControlView::kHotWordGap, area.bounds().height())
        << "the buttons fill the area";
    EXPECT_EQ(buttons.size() % 2, 0u) << "the last row holds both columns";
}

TEST_F(SearchScreenTest, AFailingServerShowsTheNoNetworkStateAndATapSearchesAgain) {
    // Both request types have to fail for both parts to end as kFailed. Each fault is spent by
    // this search, so the one started by the tap gets through.
    server_->faults().setForType("get_search_videos", server::Fault::htmlPage(502).times(1));
    server_->faults().setForType("get_search_series_videos", server::Fault::htmlPage(502).times(1));
    ASSERT_TRUE(searched("美食"));
    EXPECT_EQ(screen->isHasNormalData(), VQSearchViewController::kFailed);
    EXPECT_EQ(screen->isHasImportantData(), VQSearchViewController::kFailed);
    EXPECT_FALSE(screen->statusView()->isHidden());
    ASSERT_TRUE(screen->statusView()->touchEvent());
    // touchEvent() returns the stored callback and the second pair of brackets calls it, as a tap
    // would.
    screen->statusView()->touchEvent()();
    // The failed answer was counted too, so the repeated search brings the second.
    ASSERT_TRUE(answersIn("get_search_videos", 2));
    EXPECT_EQ(shownIds(), matching("美食", "all", 30));
}

TEST_F(SearchScreenTest, TheSearchButtonTurnsIntoCancelWhileTheFieldIsEdited) {
    const auto button = screen->searchCancelBtn();
    const auto shows = [&](const char* normal, const char* pressed) {
        return button->imageForState(platform::ControlStateNormal) == platform::imageNamed(normal) &&
               button->imageForState(platform::ControlStateHighlighted) == platform::imageNamed(pressed);
    };
    // Two missing pictures could compare equal in shows(), so each name is first checked to give a
    // picture.
    for (const char* name : {"btn_search", "btn_search_pressed", "btn_cancel", "btn_cancel_pressed"})
        ASSERT_TRUE(platform::imageNamed(name)) << name << " is drawn";
    EXPECT_TRUE(shows("btn_search", "btn_search_pressed"));
    ASSERT_TRUE(screen->searchTF()->becomeFirstResponder());
    screen->textChanged();  // an empty field: the history
    EXPECT_FALSE(screen->resultTV()->isHidden());
    EXPECT_TRUE(shows("btn_cancel", "btn_cancel_pressed"));
    screen->didClickSearchCancelBtn();  // while the suggestions show it only cancels
    EXPECT_TRUE(screen->resultTV()->isHidden());
    EXPECT_TRUE(shows("btn_search", "btn_search_pressed"));
    EXPECT_FALSE(screen->hasSearched());
}

TEST_F(SearchScreenTest, CoveredByAnotherScreenItLetsGoOfItsDelegatesAndStopsItsSpinner) {
    auto navigation = platform::make<platform::NavigationController>(screen);
    window_->setRootViewController(navigation);
    // SetUp made the relay the delegate. The screen takes its place here, so that letting go and
    // coming back can be checked on the screen's own connection.
    screen->protocol()->setDelegate(screen);
    screen->statusView()->setLoadingViewHidden(false);
    ASSERT_TRUE(screen->statusView()->loadingV() && screen->statusView()->loadingV()->isAnimating());
    navigation->pushViewController(platform::make<platform::ViewController>(), false);
    EXPECT_FALSE(screen->statusView()->loadingV()->isAnimating()) << "no spinner turns behind the other screen";
    for (const auto& table : {screen->resultTV(), screen->showTV()}) EXPECT_FALSE(table->tableDelegate());
    EXPECT_FALSE(screen->protocol()->delegate());
    EXPECT_FALSE(screen->searchTF()->delegate());

    // Coming back into view has to restore the delegates dropped above, or the tables and the
    // request object would stay cut off from the screen.
    navigation->popViewController(false);
    for (const auto& table : {screen->resultTV(), screen->showTV()})
        EXPECT_EQ(std::dynamic_pointer_cast<VQSearchViewController>(table->tableDelegate()), screen);
    EXPECT_EQ(std::dynamic_pointer_cast<VQSearchViewController>(screen->protocol()->delegate()), screen);
    // Makes the screen the window's root again, as SetUp left it, before TearDown ends it.
    window_->setRootViewController(screen);
}

TEST_F(SearchScreenTest, ASortTapLeavesTheVideoStateToItsAnswer) {
    ASSERT_TRUE(searched("集"));
    ASSERT_EQ(screen->isHasNormalData(), VQSearchViewController::kHasData);
    screen->onClickSortBtn("times", VQNormalSectionV::kHot);
    // Checked before the loop runs, so no answer can have changed the state since the tap.
    EXPECT_EQ(screen->isHasNormalData(), VQSearchViewController::kHasData) << "until the sort's answer";
    ASSERT_TRUE(answersIn("get_search_videos", 2));
    EXPECT_EQ(shownIds(), matching("集", "times", 30));
}

TEST_F(SearchScreenTest, AResultPictureFromTheNetworkFadesInOverThePlaceholder) {
    // The fade belongs to pictures fetched from the network, so the address must be one that is
    // not cached.
    const std::string url = uncachedPictureUrl(2);
    ASSERT_FALSE(url.empty());
    const auto row = [&](const std::string& picture) {
        auto cell = platform::make<VQNormalCell>();
        cell->setFrame({0, 100, 320, VQSearchViewController::kResultRowHeight});
        cell->setVideoCellAtPos(0, Dictionary{{"flvid", "1"}, {"title", "一个视频"}, {"mimg", picture}});
        window_->addSubview(cell);
        return cell;
    };
    platform::Renderer renderer{platform::Size{320, 568}, 2};
    auto cell = row(url);
    const auto picture = cell->cellL()->videoIconIV();
    // Kept for comparison: the picture has arrived once image() is no longer this one.
    const auto placeholder = picture->image();
    ASSERT_TRUE(placeholder);
    // A row that came into view while the list moved: its picture arrives before any frame
    // showed the placeholder.
    ASSERT_TRUE(waitFor([&] { return picture->image() && picture->image() != placeholder; }));
    ASSERT_TRUE(picture->layer()->animationForKey(FadeInPicture::kKey)) << "a picture from the network fades in";
    // This frame is drawn right after the arrival, at the very start of the fade, when the
    // placeholder should still be what is seen.
    renderer.render();
    const auto fading = renderer.snapshot();
    // Half a second more than the fade lasts, so the next frame shows the finished picture.
    platform::RunLoop::main().advance(VQNormalDetailCell::kFadeDuration + 0.5);
    renderer.render();
    const auto shown = renderer.snapshot();
    // Measured while the cell is still in the window, because all three frames are compared over
    // this one area.
    const auto rect = picture->convertRectToView(picture->bounds(), nullptr);
    cell->removeFromSuperview();
    auto waiting = row("");  // refused at once: the placeholder stays
    renderer.render();
    const auto still = renderer.snapshot();
    waiting->removeFromSuperview();

    // The renderer draws at scale 2, so a point covers 2 x 2 = 4 pixels. A picture of 100 by 75
    // points would have 30000 pixels: fewer than 1500 may differ from the placeholder at the start
    // of the fade, and more than 15000 must differ at its end.
    const int area = int(rect.width() * rect.height() * 4);
    EXPECT_LT(pixelsChanged(*still, *fading, rect, 0, 0.05), area / 20) << "the placeholder, not white";
    EXPECT_GT(pixelsChanged(*still, *shown, rect, 0, 0.05), area / 2) << "then the picture";
}

TEST_F(SearchScreenTest, TheHistoryRowOffersToClearAndBackReturnsToTheStart) {
    ASSERT_TRUE(searched("美食"));
    // Going back resets the field and the search but leaves the saved word, which the history
    // shows below.
    screen->didClickBackBtn();
    EXPECT_FALSE(screen->hasSearched());
    EXPECT_TRUE(screen->searchTF()->text().empty());
    screen->didClearInput();
    EXPECT_TRUE(screen->isReloadHistoryWords());
    ASSERT_EQ(screen->keywordsArray().size(), 1u);
    // One row for the saved word and one that offers to clear the history.
    EXPECT_EQ(screen->resultTV()->numberOfRowsInSection(0), 2u);
    // Clearing has to empty both the list on screen and the stored words.
    screen->didClickCleanSearchHistoryBtn();
    EXPECT_TRUE(screen->keywordsArray().empty());
    EXPECT_TRUE(VQSearchHistory::words().empty());
}

}  // namespace
}  // namespace tavo::testing
