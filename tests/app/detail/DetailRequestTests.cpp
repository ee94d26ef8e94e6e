/*
 * Drives the video information page and the detail area around it against an in-process server,
 * then checks both what was asked and what is shown. A test first puts a video into the shared
 * play list manager, since the views take the playing video from there. It then triggers a load
 * and runs the main run loop until the answer has arrived. The server's request log proves which
 * parameters went out, and labels, titles and rendered pixels prove what came of the answer. The
 * manager and the detail area are shared instances, so tests have to put back what they change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/detail/VideoDetailView.h"
#include "app/detail/VideoInformationView.h"
#include "app/player/PlayListManager.h"
#include "app/services/Video.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "server/Site.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/Screenshots.h"
#include "tests/support/RealTimeWait.h"
#include "tests/support/TransfersSettled.h"

namespace tavo::testing {
namespace {

using platform::Dictionary;

// The server has to know both ids: the first also selects the comment list that is counted below,
// the second is the series the episode belongs to.
constexpr const char* kEpisode = "100203";
constexpr const char* kUpdatingTVPlay = "5002";

class DetailRequestTest : public StandInServerTest {
protected:
    // The play list manager outlives the test, so the list kind given to play() would otherwise
    // carry over into the next one.
    void TearDown() override {
        PlayListManager::sharedInstance()->setVideoType(0);
        StandInServerTest::TearDown();
    }
    // Has to run before a page loads. The tests pass kind 2 together with an opera_id for a series
    // and kind 0 for a single video.
    static void play(Dictionary fields, int listKind) {
        PlayListManager::sharedInstance()->setStartVideo(Video::videoWithDictionary(fields), listKind);
    }
    // Looks at direct subviews of the scroll view only and compares the whole text, so a label
    // that merely contains the text does not count.
    static bool shows(const VideoInformationView& page, const std::string& text) {
        for (const auto& view : page.detailScrollView()->subviews()) {
            if (auto label = std::dynamic_pointer_cast<platform::Label>(view); label && label->text() == text)
                return true;
        }
        return false;
    }
    // Lays the page out, starts the request and returns once the answer has filled the dictionary.
    // A timeout is recorded as a failure but the page is still returned, so the caller's own
    // checks run too.
    std::shared_ptr<VideoInformationView> loadedPage() {
        auto page = platform::make<VideoInformationView>(platform::Rect{0, 0, 320, 284});
        page->layoutMySelfView();
        page->reloadDataWithPlayingVideo();
        EXPECT_TRUE(
            platform::RunLoop::main().runUntil([&] { return !page->resutlDictionary().empty(); }, kRealTimeFailSafe));
        return page;
    }
};

TEST_F(DetailRequestTest, SeriesDetailsAreAskedBySeriesId) {
    // The video carries both ids; with kind 2 the request must name the series, mid=5002.
    play({{"flvid", kEpisode}, {"opera_id", kUpdatingTVPlay}}, 2);
    auto page = loadedPage();
    auto asked = server_->requestLog().entriesOfType("get_video_detail");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().params.get("mid").stringValue(), kUpdatingTVPlay);
    EXPECT_EQ(asked.back().params.get("product_type").stringValue(), "Vivozirar_edoror");
    EXPECT_TRUE(shows(*page, "主演："));
    EXPECT_TRUE(shows(*page, "集数："));
    EXPECT_NE(page->introduce(), "");
    // The marker shows that the introduction starts out shortened.
    EXPECT_NE(page->fullScreenCoreTextView()->richLabel()->plainText().find("[展开全部]"), std::string::npos);
}

TEST_F(DetailRequestTest, SingleVideoDetailsAreAskedByVideoIdAndNotAgainForTheSameVideo) {
    play({{"flvid", kEpisode}}, 0);
    auto page = loadedPage();
    auto asked = server_->requestLog().entriesOfType("get_video_detail");
    // Exactly one request is the baseline for the repeat below.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.back().params.get("flvid").stringValue(), kEpisode);
    EXPECT_TRUE(shows(*page, "上传自："));
    EXPECT_TRUE(shows(*page, "类型："));
    page->reloadDataWithPlayingVideo();
    // Lets a wrongly repeated request reach the log before it is counted; without this the check
    // could pass too early.
    settleTransfers();
    EXPECT_EQ(server_->requestLog().entriesOfType("get_video_detail").size(), 1u);
}

TEST_F(DetailRequestTest, AreaShowsTheServersCommentCount) {
    play({{"flvid", kEpisode}}, 0);
    auto area = VideoDetailView::sharedVideoDetailView();
    area->layoutSubviewsWithFrame({0, 200, 320, 324});
    area->viewWillAppear();
    // Only shows that the request went out. The count arrives later, hence the second wait below.
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return !server_->requestLog().entriesOfType("get_video_comments").empty(); }, kRealTimeFailSafe));
    auto asked = server_->requestLog().entriesOfType("get_video_comments");
    EXPECT_EQ(asked.back().params.get("flvid").stringValue(), kEpisode);
    auto comments = static_cast<std::int32_t>(server_->site().catalogue().comments(kEpisode).size());
    // The result is not checked here because the next line fails with both numbers if the wait
    // runs out.
    platform::RunLoop::main().runUntil([&] { return area->lastCommentNumber() == comments; }, kRealTimeFailSafe);
    EXPECT_EQ(area->lastCommentNumber(), comments);
    // The title stops counting at 100: 99 comments give 评论(99), 100 give 评论(99+).
    EXPECT_EQ(area->commentBtn()->titleForState(0),
              comments < 100 ? "评论(" + std::to_string(comments) + ")" : std::string("评论(99+)"));
    area->viewWillDisappear();
}

// The information page of a series in the area, as a user sees it, checked in every run;
// the pictures for docs/screenshots/detail/ are written only when TAVO_SCREENSHOT_DIR names
// a folder:
//   TAVO_SCREENSHOT_DIR=docs/screenshots/detail build/tests/app/detail/detail_tests --gtest_filter='DetailRequest*Screenshot*'
TEST_F(DetailRequestTest, SeriesInformationScreenshots) {
    // The 480-point screen: the expanded introduction outgrows its box there, so the page scrolls.
    platform::Screen::setHeight(480);
    auto window = platform::make<platform::Window>();
    window->setBackgroundColor(platform::Color::black());
    window->makeKeyAndVisible();
    platform::Renderer renderer{platform::Size{320, 480}, 2};
    // Two seconds of run loop time let running animations come to rest before the picture is
    // taken.
    auto shoot = [&](const std::string& name) {
        platform::RunLoop::main().advance(2);
        renderer.render();
        auto picture = renderer.snapshot();
        writeScreenshotIfAsked(*picture, name);
        return picture;
    };
    play({{"flvid", kEpisode}, {"opera_id", kUpdatingTVPlay}}, 2);
    auto area = VideoDetailView::sharedVideoDetailView();
    window->addSubview(area);
    area->layoutSubviewsWithFrame({0, 200, 320, 480 - 180 - 64});
    area->viewWillAppear();
    // Passes the button itself, as a tap on it would, to bring the information page forward.
    area->pageControlIndexChange(*area->detailBtn());
    auto page = area->videoInformationView();
    ASSERT_TRUE(
        platform::RunLoop::main().runUntil([&] { return !page->resutlDictionary().empty(); }, kRealTimeFailSafe));
    const platform::Rect areaFrame{0, 200, 320, 480 - 200};
    auto collapsed = shoot("detail-4-series-information");
    EXPECT_GT(pixelsUnlike(*collapsed, areaFrame, platform::Color::black()), 20000) << "the page is drawn";
    const auto introduction = [&] { return page->fullScreenCoreTextView()->richLabel()->plainText(); };
    EXPECT_NE(introduction().find("[展开全部]"), std::string::npos);
    // Expands the introduction by a direct call; the marker must be gone afterwards.
    page->richLabelFinish();
    shoot("detail-5-introduction-expanded");
    EXPECT_EQ(introduction().find("[展开全部]"), std::string::npos);
    ASSERT_FALSE(page->isContentEnoughBig(area->contentScrollView()->frame().height()));
    // A drag is played in two halves: the content offset moves first, then the area is told the
    // finger's translation. A finger going up 60 points is -60, while the offset grows to 60.
    page->detailScrollView()->setContentOffset({0, 60});
    area->scrollViewPanGesterTranslationPoint({0, -60}, {0, 60});
    // True here means that the strip has slid away, and false below that it is back.
    EXPECT_TRUE(area->isShowPointOrTab());
    shoot("detail-6-strip-slid-away");
    page->detailScrollView()->setContentOffset({0, 0});
    area->scrollViewPanGesterTranslationPoint({0, 60}, {0, 0});
    shoot("detail-7-strip-back");
    EXPECT_FALSE(area->isShowPointOrTab());
    area->viewWillDisappear();
    window->setHidden(true);
}

}  // namespace
}  // namespace tavo::testing
