#pragma once
// The picture banner over the recommend feed: one full-width page per video, paged
// sideways, advancing by itself every 3 seconds, with the current title and page dots on a
// translucent strip along the bottom.
//
// Wrapping without a visible jump: with n > 1 videos the scroll view holds n + 2 pages,
// a copy of the last video before the first and a copy of the first after the last.
// Landing on a copy snaps, unanimated, to the real page showing the same picture. The
// banner's own page (0 … n − 1) is the truth; the dots show at most 10 pages, so with
// more videos each dot stands for a run of neighbouring pages. A list longer than
// kMaxPages (a broken or hostile server's) shows its first kMaxPages videos: a page is a
// full-width picture, and nobody swipes through more.
//
// The advance runs on a main-run-loop timer from setVideos (two or more videos) until a
// drag begins, and starts again once the swipe has settled. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/home/TopRecommendViewDelegate.h"
#include "app/kit/CustomPageControl.h"
#include "app/services/Video.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace tavo {

class TopRecommendView : public platform::View, public platform::ScrollViewDelegate {
    TAVO_OBJECT(TopRecommendView, platform::View)
public:
    static constexpr double kAdvanceInterval = 3;
    static constexpr double kStripHeight = 25;
    static constexpr int kMaxDots = 10;  // what the page dots can show
    static constexpr std::size_t kMaxPages = 20;

    TopRecommendView() = default;
    ~TopRecommendView() override;
    TopRecommendView(const TopRecommendView&) = delete;  // its timer and pages call back into it
    TopRecommendView& operator=(const TopRecommendView&) = delete;

    static std::shared_ptr<TopRecommendView> initWithFrame(const platform::Rect& frame);

    void setVideos(std::vector<std::shared_ptr<Video>> videos);
    void startTimer();
    void setNextPage();
    void updateTitle();
    void didChicked(platform::Control& pageButton);

    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;

    // The video on screen (0 … n − 1).
    int currentPage() const { return currentPage_; }
    int pageCount() const { return pageCount_; }
    const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<platform::View>& titleBG() const { return titleBG_; }
    const std::shared_ptr<platform::Label>& title() const { return title_; }
    const std::shared_ptr<CustomPageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<platform::Timer>& timer() const { return timer_; }
    const std::vector<std::shared_ptr<Video>>& videos() const { return videos_; }
    std::shared_ptr<TopRecommendViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TopRecommendViewDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    void build();
    void stopTimer();
    void addPage(std::size_t video, double x, double width, double height);
    void showPage(int page);  // dots and title follow
    void settle();

    std::shared_ptr<platform::ScrollView> scrollView_;  // owned subview; main thread, as all fields
    std::shared_ptr<platform::View> titleBG_;           // owned subview
    std::shared_ptr<platform::Label> title_;            // owned, inside titleBG_
    std::shared_ptr<CustomPageControl> pageControl_;    // owned, inside titleBG_; null before videos
    std::shared_ptr<platform::Timer> timer_;            // the running advance, if any
    std::vector<std::shared_ptr<Video>> videos_;
    std::weak_ptr<TopRecommendViewDelegate> delegate_;  // the recommend feed
    int pageCount_ = 0;
    int currentPage_ = 0;
};

}  // namespace tavo
