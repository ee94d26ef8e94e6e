// The top banner: wrap pages, the automatic advance on the manual clock, swipes by the
// finger, taps, and lists of unusual sizes.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/home/TopRecommendView.h"
#include "app/services/ProtocolTools.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/ButtonImageLoading.h"
#include "tests/app/home/ChannelTestWorld.h"

namespace tavo::testing {
namespace {

using platform::Point;
using platform::TouchPhase;

// Drives a TopRecommendView with screen touches and a clock moved by hand, then reads back its
// pages, offset, dots and title. Numbered titles and page tags tie what is on screen to a place in
// the video list. The tests mount a banner first, through showBanner or by themselves, since
// pageTags, offset and the swipe checks all read the fixture's banner. Timers and animations are
// moved by advance, while pictures and server answers are awaited with waitFor.
constexpr double kBannerTop = 64;  // the banner sits under a title bar
// A page is as wide as the banner, so settled offsets are whole multiples of W.
constexpr double W = 320, H = 201;

// Keeps the reported indices in order, so one comparison checks both which videos were tapped and
// how many reports came.
class RecordingBannerDelegate : public TopRecommendViewDelegate {
public:
    void selectedAtIndex(TopRecommendView&, std::uint32_t index) override { taps.push_back(index); }
    std::vector<std::uint32_t> taps;
};

// Ids start at 100 and titles at 0: index 2 gives flvid 102 and title 视频2. An empty img leaves the
// key out of the item altogether.
std::vector<std::shared_ptr<Video>> bannerVideos(int count, const std::string& img = "") {
    std::vector<std::shared_ptr<Video>> list;
    for (int i = 0; i < count; ++i) {
        platform::Dictionary item{{"flvid", std::to_string(100 + i)}, {"title", "视频" + std::to_string(i)}};
        if (!img.empty()) item.set("img", img);
        list.push_back(Video::videoWithDictionary(item));
    }
    return list;
}

class BannerTest : public ChannelTestWorld {
protected:
    std::shared_ptr<TopRecommendView> showBanner(int count) {
        banner = TopRecommendView::initWithFrame({0, kBannerTop, W, H});
        window->addSubview(banner);
        // The frame has to be set by now, because the pages take the size the banner has when the
        // videos are given.
        banner->setVideos(bannerVideos(count));
        return banner;
    }
    // Tags of the pages, left to right.
    std::vector<int> pageTags() const {
        std::vector<std::shared_ptr<platform::View>> pages;
        // Only buttons count as pages; other subviews of the scroll view are passed over.
        for (const auto& view : banner->scrollView()->subviews())
            if (platform::objectCast<platform::Button>(view)) pages.push_back(view);
        // Sorted by x so that the result follows the screen and not the order in which the pages
        // were added.
        std::sort(pages.begin(), pages.end(), [](auto& a, auto& b) { return a->frame().x() < b->frame().x(); });
        std::vector<int> tags;
        for (const auto& page : pages) tags.push_back(page->tag());
        return tags;
    }
    double offset() const { return banner->scrollView()->contentOffset().x; }

    // A quick horizontal swipe by `dx` points (negative: towards the next page), then the
    // content settles.
    void swipe(double dx) {
        // The path is centred on x 160, which keeps both directions on the banner: dx -120 runs
        // from 220 to 100, dx 120 from 100 to 220.
        Point finger{160 - dx / 2, kBannerTop + 100};
        platform::Window::sendScreenTouch(1, TouchPhase::Began, finger);
        // Twelve moves a sixtieth apart take 0.2 seconds, so 120 points go by at 600 points a
        // second. The distance alone is short of half a page, 160 points. Without the clock steps
        // all touches would share one instant.
        for (int step = 0; step < 12; ++step) {
            advance(1.0 / 60);
            finger.x += dx / 12;
            platform::Window::sendScreenTouch(1, TouchPhase::Moved, finger);
        }
        platform::Window::sendScreenTouch(1, TouchPhase::Ended, finger);
        // One second lets the page come to rest and stays under the three-second interval, so no
        // automatic advance mixes into the result.
        advance(1);
    }

    // Null until a test mounts a banner; the helpers above use it unchecked.
    std::shared_ptr<TopRecommendView> banner;
};

TEST_F(BannerTest, ThreeVideosMakeFivePagesAndStartOnTheFirst) {
    showBanner(3);
    // A copy of the last video leads and a copy of the first one trails, so n videos make n + 2
    // pages and video 0 rests at W, not at 0.
    EXPECT_EQ(pageTags(), (std::vector<int>{2, 0, 1, 2, 0}));
    EXPECT_EQ(banner->scrollView()->contentSize(), (platform::Size{5 * W, H}));
    EXPECT_EQ(offset(), W);
    EXPECT_EQ(banner->currentPage(), 0);
    EXPECT_FALSE(banner->titleBG()->isHidden());
    EXPECT_EQ(banner->title()->text(), "视频0");
    // Dots 13·n + 23 wide, ending at the right edge; the title fills the strip before them.
    EXPECT_EQ(banner->pageControl()->frame(), (platform::Rect{320 - 62, 0, 62, 25}));
    // The title starts at 10 and is 238 wide, so it ends at 248, ten points before the dots at
    // 258.
    EXPECT_EQ(banner->title()->frame(), (platform::Rect{10, 0, 320 - 62 - 20, 25}));
    EXPECT_EQ(banner->titleBG()->frame(), (platform::Rect{0, H - 25, W, 25}));
    EXPECT_FALSE(banner->pageControl()->isHidden());
}

TEST_F(BannerTest, AdvancesEveryThreeSecondsAndWrapsFromTheLeadingCopy) {
    showBanner(3);
    struct Step {
        int page;
        double offset;
        const char* title;
    };
    // Video p rests at (p + 1) * W because of the leading copy; video 2 is thus at 3 * W.
    const Step steps[] = {{1, 2 * W, "视频1"}, {2, 3 * W, "视频2"}, {0, W, "视频0"}, {1, 2 * W, "视频1"}};
    double start = clock_->monotonic();
    // Moves to a time counted from the start, so the small steps around a due time don't add up:
    // after at(2.95), at(3) advances by only 0.05.
    auto at = [&](double t) { advance(start + t - clock_->monotonic()); };
    double due = 0;
    for (const Step& step : steps) {
        due += TopRecommendView::kAdvanceInterval;
        at(due - 0.05);
        EXPECT_NE(banner->currentPage(), step.page);
        at(due);
        // Page number, dot and title change as soon as the interval is over, while the pages still
        // slide; the resting offset is checked half a second later.
        EXPECT_EQ(banner->currentPage(), step.page);
        EXPECT_EQ(banner->pageControl()->currentPage(), step.page);
        EXPECT_EQ(banner->title()->text(), step.title);
        if (step.page == 0) {
            // From the last video it moves on from the leading copy, never past the end.
            at(due + 0.1);
            // Between 0 and W means it slides from the leading copy of video 2 to the real video
            // 0. Sliding on to the trailing copy would show offsets between 3 * W and 4 * W.
            EXPECT_GT(offset(), 0);
            EXPECT_LT(offset(), W);
        }
        at(due + 0.5);
        EXPECT_EQ(offset(), step.offset);
    }
}

TEST_F(BannerTest, SwipingPastEitherEndSnapsToTheRealPage) {
    showBanner(3);
    struct Swipe {
        double dx;
        int page;
        double offset;
    };
    // Forward twice to the last video, forward onto the trailing copy (back to video 0),
    // then back from video 0 onto the leading copy (the last video).
    const Swipe swipes[] = {{-120, 1, 2 * W}, {-120, 2, 3 * W}, {-120, 0, W}, {120, 2, 3 * W}, {120, 1, 2 * W}};
    for (const Swipe& s : swipes) {
        // Each swipe goes on from where the last one rested. Five of them take six seconds, longer
        // than the interval, but a drag restarts the wait, so the timer turns no page in between.
        swipe(s.dx);
        EXPECT_EQ(banner->currentPage(), s.page);
        // The third swipe reaches the trailing copy at 4 * W but rests at W, and the fourth
        // reaches the leading copy at 0 but rests at 3 * W. Left on a copy, the banner would have
        // no further page that way.
        EXPECT_EQ(offset(), s.offset);
        EXPECT_EQ(banner->pageControl()->currentPage(), s.page);
        EXPECT_EQ(banner->title()->text(), "视频" + std::to_string(s.page));
    }
}

TEST_F(BannerTest, ADragStopsTheAdvanceUntilThreeSecondsAfterTheSwipeSettles) {
    showBanner(3);
    // Two of the three seconds are used up, so a timer left running would fire during the drag.
    advance(2);
    Point finger{200, kBannerTop + 100};
    platform::Window::sendScreenTouch(1, TouchPhase::Began, finger);
    for (int step = 0; step < 10; ++step) {
        advance(1.0 / 60);
        finger.x -= 3;
        platform::Window::sendScreenTouch(1, TouchPhase::Moved, finger);
    }
    EXPECT_FALSE(banner->timer());
    advance(10);  // the finger rests on the banner
    EXPECT_EQ(banner->currentPage(), 0);
    // Back where it began, still, then lifted: the page settles back on video 0.
    for (int step = 0; step < 10; ++step) {
        advance(1.0 / 60);
        finger.x += 3;
        platform::Window::sendScreenTouch(1, TouchPhase::Moved, finger);
    }
    // The pause and a last move on the same spot take the speed out of the finger; otherwise the
    // lift could count as a flick.
    advance(0.3);
    platform::Window::sendScreenTouch(1, TouchPhase::Moved, finger);
    platform::Window::sendScreenTouch(1, TouchPhase::Ended, finger);
    advance(0.5);
    ASSERT_TRUE(banner->timer());
    EXPECT_EQ(offset(), W);
    // At 2.9 seconds after the lift nothing has moved, and at 3.1 the page has turned: the wait is
    // a full new interval, not the second left over from before the drag.
    advance(2.4);
    EXPECT_EQ(banner->currentPage(), 0);
    advance(0.2);
    EXPECT_EQ(banner->currentPage(), 1);
}

TEST_F(BannerTest, OneVideoNeitherAdvancesNorWraps) {
    showBanner(1);
    EXPECT_EQ(pageTags(), std::vector<int>{0});
    EXPECT_EQ(banner->scrollView()->contentSize(), (platform::Size{W, H}));
    EXPECT_EQ(offset(), 0);
    EXPECT_FALSE(banner->timer());
    EXPECT_TRUE(banner->pageControl()->isHidden());
    EXPECT_EQ(banner->title()->text(), "视频0");
    advance(10);
    EXPECT_EQ(offset(), 0);
    // The content is exactly one page wide, so the swipe springs back, and the end of the drag
    // must not start a timer either.
    swipe(-120);
    EXPECT_EQ(offset(), 0);
    EXPECT_FALSE(banner->timer());
}

TEST_F(BannerTest, ATapReportsTheVideoOnScreen) {
    auto delegate = std::make_shared<RecordingBannerDelegate>();
    showBanner(3)->setDelegate(delegate);
    tap({160, kBannerTop + 100});
    // One interval and half a second more, so the slide is over and the second tap hits a page at
    // rest.
    advance(3.5);
    tap({160, kBannerTop + 100});
    // These are places in the video list; places among the pages would be 1 and 2 because of the
    // leading copy.
    EXPECT_EQ(delegate->taps, (std::vector<std::uint32_t>{0, 1}));
}

TEST_F(BannerTest, AnEmptyListAfterAFullOneLeavesNothingBehind) {
    showBanner(3);
    banner->setVideos({});
    EXPECT_TRUE(pageTags().empty());
    // The page control is gone here, whereas a single video keeps one that is hidden.
    EXPECT_FALSE(banner->pageControl());
    EXPECT_TRUE(banner->titleBG()->isHidden());
    EXPECT_EQ(banner->title()->text(), "");
    EXPECT_FALSE(banner->timer());
    advance(10);  // no advance over no pages
    EXPECT_EQ(banner->currentPage(), 0);
}

TEST_F(BannerTest, MoreVideosThanDotsShareTheTenDots) {
    showBanner(12);
    EXPECT_EQ(banner->pageControl()->numberOfPages(), 10);
    // The width follows the ten dots, 153 points, and not the twelve videos, which would need 179.
    EXPECT_EQ(banner->pageControl()->frame().width(), 13 * 10 + 23);
    struct Case {
        int page;
        int dot;
    };
    // The dots fit page * 10 / 12 rounded down: page 2 gives 1, page 6 gives 5 and page 11 gives
    // 9. The pages stand in the order the advance reaches them, ending with the wrap to 0.
    const Case cases[] = {{1, 0}, {2, 1}, {6, 5}, {11, 9}, {0, 0}};
    for (const Case& c : cases) {
        while (banner->currentPage() != c.page) advance(TopRecommendView::kAdvanceInterval);
        EXPECT_EQ(banner->pageControl()->currentPage(), c.dot) << c.page;
        EXPECT_EQ(banner->title()->text(), "视频" + std::to_string(c.page));
    }
}

TEST_F(BannerTest, PagesTakeTheSizeTheBannerHasWhenVideosAreGiven) {
    banner = TopRecommendView::initWithFrame({0, kBannerTop, 0, 0});  // made before the feed is laid out
    window->addSubview(banner);
    banner->setVideos(bannerVideos(3));
    advance(10);  // nothing to page over yet
    EXPECT_EQ(banner->currentPage(), 0);

    banner->setFrame({0, kBannerTop, W, H});
    // The list is given again because the new frame alone does not stand for new pages.
    banner->setVideos(bannerVideos(3));
    EXPECT_EQ(banner->scrollView()->frame(), (platform::Rect{0, 0, W, H}));
    EXPECT_EQ(offset(), W);
    advance(3.5);
    EXPECT_EQ(banner->currentPage(), 1);
    EXPECT_EQ(offset(), 2 * W);
}

TEST_F(BannerTest, PagesShowThePlaceholderUntilTheirPictureArrives) {
    banner = TopRecommendView::initWithFrame({0, kBannerTop, W, H});
    window->addSubview(banner);
    std::string picture = server_->baseUrl() + "/pic/start/launch.jpg";
    auto list = bannerVideos(2, picture);
    // The second video has no picture, so its page shows what stays when nothing is loaded.
    list[1]->setImg(std::nullopt);
    banner->setVideos(list);
    // Finds a page by its left edge, or null. With two videos, video 0 is at W and video 1 at 2 *
    // W, between the two copies.
    auto page = [&](int x) {
        for (const auto& view : banner->scrollView()->subviews())
            if (auto button = platform::objectCast<platform::Button>(view); button && button->frame().x() == x)
                return button;
        return std::shared_ptr<platform::Button>();
    };
    auto placeholder = platform::imageNamed("pic_home.png");
    EXPECT_EQ(platform::ButtonImageLoading::backgroundImageURL(*page(W)), picture);
    ASSERT_TRUE(waitFor([&] { return page(W)->backgroundImageForState(platform::ControlStateNormal) != placeholder; }));
    EXPECT_EQ(page(2 * W)->backgroundImageForState(platform::ControlStateNormal), placeholder);
}

// The banner with the server's top videos, for docs/screenshots/home/banner.png.
class BannerAnswer : public ProtocolToolsDelegate {
public:
    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary&) override {
        list = Video::videosWithDictionary(result.get("data")).value_or(std::vector<std::shared_ptr<Video>>{});
        done = true;
    }
    // A failure ends the wait too; the list then stays empty and the size check in the test
    // reports it.
    void protocolErrorWithResult(const platform::Value&, const platform::Dictionary&) override { done = true; }
    std::vector<std::shared_ptr<Video>> list;
    bool done = false;
};

TEST_F(BannerTest, Screenshot) {
    auto answer = std::make_shared<BannerAnswer>();
    auto client = ProtocolTools::sharedProtocolTools();
    client->setDelegate(answer);
    client->getTopRecommendWithUserInfo({}, 1);
    ASSERT_TRUE(waitFor([&] { return answer->done; }));
    ASSERT_GE(answer->list.size(), 3u);
    banner = TopRecommendView::initWithFrame({0, kBannerTop, W, H});
    window->addSubview(banner);
    banner->setVideos(answer->list);
    // Holds the shot back until no page shows the placeholder, the copies at both ends included.
    ASSERT_TRUE(waitFor([&] {
        for (const auto& view : banner->scrollView()->subviews())
            if (auto button = platform::objectCast<platform::Button>(view);
                button &&
                button->backgroundImageForState(platform::ControlStateNormal) == platform::imageNamed("pic_home.png"))
                return false;
        return true;
    }));
    advance(3.5);  // one advance: the second video and its dot
    shoot("banner");
    EXPECT_EQ(banner->currentPage(), 1);
}

}  // namespace
}  // namespace tavo::testing
