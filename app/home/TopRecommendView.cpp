/*
 * Shows the banner's videos as pages in a sideways scroll view and moves through them by timer or
 * by swipe. setVideos rebuilds the pages, dots and title from scratch and starts the timer when
 * there are at least two videos. Timer steps go through setNextPage and finished swipes through
 * settle; both end in showPage, which keeps currentPage_, the dots and the title in agreement. Two
 * numberings are in use: a video's index, and its slot in the scroll view, which is one higher
 * when the pages wrap.
 */
#include "app/home/TopRecommendView.h"

#include <algorithm>
#include <cmath>

#include "app/home/HomeKeys.h"
#include "app/kit/ControlsUtil.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/ButtonImageLoading.h"

namespace tavo {

using namespace platform;

namespace {
constexpr double kScreenWidth = 320;  // the strip's dots and title are laid out on the screen's width
constexpr double kDotStep = 13, kDotMargin = 23;
constexpr double kTitleInset = 10;
}  // namespace

// build() asks for a shared pointer to the banner itself, which exists only once make has
// returned, so the set-up cannot move into the constructor.
std::shared_ptr<TopRecommendView> TopRecommendView::initWithFrame(const Rect& frame) {
    auto banner = make<TopRecommendView>();
    banner->setFrame(frame);
    banner->build();
    return banner;
}

TopRecommendView::~TopRecommendView() {
    delegate_.reset();
    stopTimer();
}

void TopRecommendView::build() {
    setBackgroundColor(Color::clear());

    scrollView_ = make<ScrollView>(bounds());
    scrollView_->setBackgroundColor(Color::clear());
    scrollView_->setScrollsToTop(false);
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setDelegate(std::dynamic_pointer_cast<ScrollViewDelegate>(sharedFromThis<TopRecommendView>()));
    addSubview(scrollView_);

    double height = scrollView_->bounds().height();
    titleBG_ = make<View>(Rect{0, height - kStripHeight, scrollView_->bounds().width(), kStripHeight});
    titleBG_->setBackgroundColor(Color::rgb(0, 0, 0, 0.3));
    titleBG_->setHidden(true);
    addSubview(titleBG_);

    title_ = make<Label>(titleBG_->bounds());
    title_->setBackgroundColor(Color::clear());
    title_->setFont(Font::boldSystemFont(12));
    title_->setTextColor(Color::whiteColor());
    titleBG_->addSubview(title_);
}

void TopRecommendView::setVideos(std::vector<std::shared_ptr<Video>> videos) {
    if (videos.size() > kMaxPages) videos.resize(kMaxPages);
    videos_ = std::move(videos);
    // The old timer must not fire while pages and counts are being replaced; it is started again
    // below only if the new list wraps.
    stopTimer();
    // Only buttons are removed, because the pages are buttons and the scroll view may hold other
    // subviews of its own.
    scrollView_->removeSubviews([](const View& page) { return dynamic_cast<const Button*>(&page) != nullptr; });
    pageCount_ = static_cast<int>(videos_.size());
    currentPage_ = 0;

    // Pages are as large as the banner now; paging steps by the scroll view's width.
    scrollView_->setFrame(bounds());
    double width = bounds().width();
    double height = bounds().height();
    // With three videos and a width of 320, the real pages sit at x = 320, 640 and 960, the copies
    // at 0 and 1280, and the content is 1600 wide. A single video sits at 0 with content as wide
    // as the view, leaving nothing to page to.
    bool wraps = pageCount_ > 1;
    for (std::size_t i = 0; i < videos_.size(); ++i)
        addPage(i, width * static_cast<double>(wraps ? i + 1 : i), width, height);
    scrollView_->setContentSize({width * pageCount_, height});

    // A list without videos leaves no dots and no strip behind: there is nothing to title.
    if (pageControl_) pageControl_->removeFromSuperview();
    pageControl_ = nullptr;
    int dots = std::min(pageCount_, kMaxDots);
    // Five dots take 13 * 5 + 23 = 88 points, so they start at x = 232 and the title keeps 320 -
    // 88 - 20 = 212 points.
    double dotsWidth = kDotStep * dots + kDotMargin;
    if (pageCount_ > 0) {
        pageControl_ = CustomPageControl::initWithFrame({kScreenWidth - dotsWidth, 0, dotsWidth, kStripHeight});
        pageControl_->setNormalImage(imageNamed(home::kBannerDotNormal));
        pageControl_->setSelectedImage(imageNamed(home::kBannerDotSelected));
        pageControl_->setNumberOfPages(dots);
        pageControl_->setCurrentPage(0);
        titleBG_->addSubview(pageControl_);
    }

    if (wraps) {
        scrollView_->setContentSize({width * (pageCount_ + 2), height});
        // Slot 0 holds the copy of the last video, so the banner has to start one page in to show
        // the first.
        scrollView_->setContentOffset({width, 0}, false);
        addPage(videos_.size() - 1, 0, width, height);
        addPage(0, width * (pageCount_ + 1), width, height);
        startTimer();
    } else {
        scrollView_->setContentOffset({0, 0}, false);
    }

    titleBG_->setHidden(pageCount_ == 0);
    title_->setFrame({kTitleInset, 0, kScreenWidth - dotsWidth - 2 * kTitleInset, kStripHeight});
    title_->setText(pageCount_ > 0 ? videos_.front()->title().value_or("") : "");
}

void TopRecommendView::addPage(std::size_t video, double x, double width, double height) {
    auto page = ControlsUtil::buttonWithFrame({x, 0, width, height}, nullptr, nullptr, this,
                                              [weak = weakFromThis<TopRecommendView>()](Control& sender) {
                                                  if (auto self = weak.lock()) self->didChicked(sender);
                                              });
    // The tag is the video's index, not its slot, so a tap on a copy reports the same video as a
    // tap on the real page.
    page->setTag(static_cast<int>(video));
    page->setContentMode(ContentMode::ScaleAspectFill);  // a picture of another shape is cropped, not stretched
    ButtonImageLoading::setBackgroundImageWithURL(page, videos_[video]->img().value_or(""), ControlStateNormal,
                                                  imageNamed(home::kBannerPlaceholder));
    scrollView_->addSubview(page);
}

void TopRecommendView::startTimer() {
    // Stopping first keeps at most one timer running and gives the page on screen a full interval.
    stopTimer();
    timer_ = RunLoop::main().scheduleTimer(kAdvanceInterval, true, [weak = weakFromThis<TopRecommendView>()](Timer&) {
        if (auto self = weak.lock()) self->setNextPage();
    });
}

void TopRecommendView::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
}

void TopRecommendView::setNextPage() {
    double width = scrollView_->bounds().width();
    if (pageCount_ < 2 || width <= 0) return;
    int next = currentPage_ + 1;
    if (next >= pageCount_) next = 0;
    // From the last video, step onto the trailing copy of the first: first snap back to the
    // leading copy of the last, which shows the same picture, then move one page on.
    if (next == 0) scrollView_->setContentOffset({0, 0}, false);
    // Video `next` lives in slot next + 1. With three videos of width 320, going from page 0 to 1
    // scrolls to 640; going from page 2 to 0 jumps to 0 and then scrolls to 320.
    scrollView_->setContentOffset({(next + 1) * width, 0}, true);
    showPage(next);
}

void TopRecommendView::showPage(int page) {
    currentPage_ = page;
    // Integer division spreads the pages over the dots: with 20 videos and 10 dots, page 7 lights
    // dot 7 * 10 / 20 = 3 and page 19 lights dot 9. Up to ten videos, dot and page are equal. The
    // max avoids dividing by zero.
    if (pageControl_) pageControl_->setCurrentPage(page * pageControl_->numberOfPages() / std::max(pageCount_, 1));
    updateTitle();
}

void TopRecommendView::updateTitle() {
    if (currentPage_ < 0 || currentPage_ >= pageCount_) return;
    title_->setText(videos_[static_cast<std::size_t>(currentPage_)]->title().value_or(""));
}

void TopRecommendView::didChicked(Control& pageButton) {
    if (auto delegate = delegate_.lock())
        delegate->selectedAtIndex(*this, static_cast<std::uint32_t>(pageButton.tag()));
}

// The automatic advance would otherwise move the page under the user's finger; settle starts it
// again.
void TopRecommendView::scrollViewWillBeginDragging(ScrollView&) { stopTimer(); }

void TopRecommendView::scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {
    // A finger lifted exactly on a page leaves nothing to decelerate; the swipe has settled.
    if (!willDecelerate) settle();
}

void TopRecommendView::scrollViewDidEndDecelerating(ScrollView&) { settle(); }

// Turns the resting offset into a video index. With three videos of width 320, offset 640 is slot
// 2, hence page 1; offset 0 is the copy of the last, so it jumps to 960 and page 2; offset 1280 is
// the copy of the first, so it jumps to 320 and page 0.
void TopRecommendView::settle() {
    double width = scrollView_->bounds().width();
    if (pageCount_ < 2 || width <= 0) return;
    int page = static_cast<int>(std::trunc(scrollView_->contentOffset().x / width));
    if (page <= 0) {
        scrollView_->setContentOffset({pageCount_ * width, 0}, false);
        page = pageCount_ - 1;
    } else if (page >= pageCount_ + 1) {
        scrollView_->setContentOffset({width, 0}, false);
        page = 0;
    } else {
        page -= 1;
    }
    showPage(page);
    startTimer();
}

}  // namespace tavo
