/*
 * Runs an area made of a tab strip and a sideways paging scroll view with a related, a detail and
 * a comment page. A tab touch and a finished swipe both end in pageControlChangeToIndex, which
 * tells the pages, selects the tab and scrolls. The strip can slide away in favour of three dots;
 * isShowPointOrTab_ is true while it is away. The comment tab's number comes from a request
 * answered in the protocol callbacks. layoutSubviewsWithFrame has to come before any page switch,
 * because it makes the dots and the pages, and without pages a switch does nothing.
 */
#include "app/detail/VideoDetailView.h"

#include "app/detail/DetailTexts.h"
#include "app/detail/VideoCommentView.h"
#include "app/detail/VideoInformationView.h"
#include "app/detail/VideoRelatedView.h"
#include "app/player/PlayListManager.h"
#include "app/services/Video.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/InterfaceLoader.h"

namespace tavo {

using namespace platform;

namespace {

constexpr const char* kCommentCountProtocol = "getVideoComments";
constexpr int kNetworkOnly = ProtocolTools::kReadNetwork;
constexpr double kStripAnimation = 0.5;
// Next to no time, for callers that want the strip back at once; it still goes through the same
// animation and completion as the slow case.
constexpr double kStripInstant = 0.01;
constexpr std::int32_t kMostCountShown = 99;

// The first top-level object of the page's interface file, or a bare page.
template <typename Page>
std::shared_ptr<Page> loadPage(std::string_view name) {
    if (auto objects = InterfaceLoader::load(name, nullptr); objects && !objects->empty()) {
        if (auto page = std::dynamic_pointer_cast<Page>(objects->front())) return page;
    }
    // The fallback keeps the page pointers from being null, which layoutContentScrollView needs,
    // as it uses all three unchecked.
    return make<Page>();
}

}  // namespace

VideoDetailView::VideoDetailView() {
    outlets_.bind("pageControlView", pageControlView_);
    outlets_.bind("contentScrollView", contentScrollView_);
    outlets_.bind("relatedBtn", relatedBtn_);
    outlets_.bind("commentBtn", commentBtn_);
    outlets_.bind("detailBtn", detailBtn_);
    outlets_.bind("tabButtonBackView", tabButtonBackView_);
}

VideoDetailView::~VideoDetailView() { NotificationCenter::defaultCenter().removeObserver(this); }

// Builds a new area on each call; nothing is kept here for the next caller.
std::shared_ptr<VideoDetailView> VideoDetailView::sharedVideoDetailView() {
    std::shared_ptr<VideoDetailView> area;
    if (auto objects = InterfaceLoader::load("VideoDetailView", nullptr); objects && !objects->empty())
        area = std::dynamic_pointer_cast<VideoDetailView>(objects->front());
    if (!area) {
        logError("detail", "the interface file VideoDetailView could not be read");
        area = make<VideoDetailView>();
    }
    // Whatever the file lacks is made here, so the area always has its strip and pages.
    if (!area->pageControlView_) area->addSubview(area->pageControlView_ = make<ScrollView>());
    if (!area->tabButtonBackView_) area->pageControlView_->addSubview(area->tabButtonBackView_ = make<View>());
    for (auto* tab : {&area->relatedBtn_, &area->detailBtn_, &area->commentBtn_}) {
        if (!*tab) area->tabButtonBackView_->addSubview(*tab = make<Button>());
    }
    if (!area->contentScrollView_) area->addSubview(area->contentScrollView_ = make<ScrollView>());
    area->isShowPointOrTab_ = false;
    return area;
}

// Null for an unknown tag, and for the three known ones until layoutContentScrollView has made the
// pages.
std::shared_ptr<VideoBaseView> VideoDetailView::page(int tag) const {
    switch (tag) {
        case kRelatedPage: return videoRelatedView_;
        case kDetailPage: return videoInformationView_;
        case kCommentPage: return videoCommentView_;
        default: return nullptr;
    }
}

std::shared_ptr<Button> VideoDetailView::tab(int tag) const {
    switch (tag) {
        case kRelatedPage: return relatedBtn_;
        case kDetailPage: return detailBtn_;
        case kCommentPage: return commentBtn_;
        default: return nullptr;
    }
}

void VideoDetailView::viewWillAppear() {
    // viewWillDisappear takes the delegate away, so a return to the screen has to set it again. If
    // protocols_ is still null, initProtocols does this below.
    if (protocols_)
        protocols_->setDelegate(std::static_pointer_cast<ProtocolToolsDelegate>(sharedFromThis<VideoDetailView>()));
    // One registration lasts until the destructor, as viewWillDisappear leaves it in place. The
    // callback holds a weak reference, so it does not keep the area alive.
    if (!fullScreenChange_.active()) {
        fullScreenChange_ = NotificationCenter::defaultCenter().addObserver(
            this, kFullScreenPlayerVideoChange, nullptr, [weak = weakFromThis<VideoDetailView>()](const Notification&) {
                if (auto self = weak.lock()) self->showTabViewAnimation(false);
            });
    }
    // Runs the whole switch for the page already in view, which is how that page gets its
    // viewWillAppear and a reload. If its tab is still selected, the page gets viewWillDisappear
    // first.
    setPageControlTag(getCurrentPageControlTag());
    // Has to come before requestCommentCount, which uses protocols_ without a check.
    initProtocols();
    requestCommentCount();
}

void VideoDetailView::viewWillDisappear() {
    if (protocols_) protocols_->setDelegate({});
    // The status views are emptied on every page that has one, while viewWillDisappear goes to the
    // page in view alone.
    for (const auto& view : contentScrollView_->subviews()) {
        if (auto shown = std::dynamic_pointer_cast<VideoBaseView>(view); shown && shown->statusView())
            shown->statusView()->releaseAllSubviews();
    }
    if (auto current = page(getCurrentPageControlTag())) current->viewWillDisappear();
}

void VideoDetailView::willRotateToInterfaceOrientation(InterfaceOrientation orientation) {
    if (getCurrentPageControlTag() == kRelatedPage && videoRelatedView_)
        videoRelatedView_->willRotateToInterfaceOrientation(orientation);
}

void VideoDetailView::layoutSubviewsWithFrame(const Rect& frame) {
    // Both layout steps measure from bounds(), so the new frame must be set first.
    setFrame(frame);
    layoutPageControlView();
    layoutContentScrollView();
}

void VideoDetailView::layoutPageControlView() {
    if (!threePointView_) {
        threePointView_ = VideoDetailThreePointsView::load();
        if (!threePointView_) threePointView_ = make<VideoDetailThreePointsView>();
        threePointView_->setFrame({0, 0, 320, 25});
        threePointView_->setAlpha(0);
        pageControlView_->addSubview(threePointView_);
        // Walks over a copy, because bringing a view to the front reorders the list being read.
        // Afterwards the dots lie behind all their siblings.
        for (const auto& view : std::vector(pageControlView_->subviews())) {
            if (view != threePointView_) pageControlView_->bringSubviewToFront(view.get());
        }
    }
    double width = bounds().width();
    pageControlView_->setFrame({0, 0, width, kTabStripHeight});
    tabButtonBackView_->setFrame({0, 0, width, kTabStripHeight});
    int index = 0;
    for (int tag : {kRelatedPage, kDetailPage, kCommentPage}) {
        auto button = tab(tag);
        // Three equal tabs side by side: at width 320 they start at 0, about 106.7 and about
        // 213.3.
        button->setFrame({index++ * width / 3, 0, width / 3, kTabStripHeight});
        button->setBackgroundColor(Color::white(0.9607843));
        button->setBackgroundImage(imageNamed("closestory_ic_tab_arrow"), ControlStateSelected);
        button->setFont(Font::named("Helvetica-Bold", 14));
        button->setTitleColor(Color::white(0.5));
        button->setTitleColor(Color::rgb(0.827, 0.231, 0.231), ControlStateSelected);
        button->setTag(tag);
        // This method runs on each layout. Without the removal every pass would add one more
        // handler, and a touch would be reported several times.
        button->removeTarget(this, ControlEventTouchDown);
        button->addTarget(
            this,
            [weak = weakFromThis<VideoDetailView>()](Control& sender) {
                if (auto self = weak.lock()) self->pageControlIndexChange(static_cast<Button&>(sender));
            },
            ControlEventTouchDown);
    }
    detailBtn_->setTitle(detail::kDetailTabTitle);
    layoutSubviewsWithReloadData();
    // Writes the last known count again, so a new layout needs no request to fill the title.
    setCommentTitleWithNumber(lastCommentNumber_);
}

void VideoDetailView::layoutContentScrollView() {
    double width = bounds().width();
    double height = bounds().height() - kTabStripHeight;
    contentScrollView_->setFrame({0, kTabStripHeight, width, height});
    contentScrollView_->setDelegate(std::static_pointer_cast<ScrollViewDelegate>(sharedFromThis<VideoDetailView>()));
    // Three pages wide but exactly as high as the view, so the content moves sideways only.
    contentScrollView_->setContentSize({3 * width, height});
    contentScrollView_->setShowsHorizontalScrollIndicator(false);
    contentScrollView_->setPagingEnabled(true);
    // videoRelatedView_ stands for all three pages, which are made together on the first layout
    // and kept from then on.
    if (!videoRelatedView_) {
        auto self = std::static_pointer_cast<VideoBaseViewDelegate>(sharedFromThis<VideoDetailView>());
        videoCommentView_ = loadPage<VideoCommentView>("VideoCommentView");
        videoInformationView_ = loadPage<VideoInformationView>("VideoInformationView");
        videoRelatedView_ = loadPage<VideoRelatedView>("VideoRelatedView");
        // Tags count down along the list: 1003 for comments, 1002 for information, 1001 for
        // related. The arithmetic with kRelatedPage plus an index relies on the tags being
        // consecutive.
        int tag = kCommentPage;
        for (const std::shared_ptr<VideoBaseView>& created : std::initializer_list<std::shared_ptr<VideoBaseView>>{
                 videoCommentView_, videoInformationView_, videoRelatedView_}) {
            created->setTag(tag--);
            created->setDelegate(self);
            contentScrollView_->addSubview(created);
        }
    }
    videoCommentView_->layoutMySelfView();
    videoInformationView_->layoutMySelfView();
    videoRelatedView_->layoutMySelfView();
}

// Reads the page from the scroll offset, not from the selected tab. At width 320 an offset of 639
// gives index 1, the detail page, and 640 gives index 2, the comments. Before layout, or with an
// offset outside the three pages, the answer is the detail page.
int VideoDetailView::getCurrentPageControlTag() const {
    double x = contentScrollView_->contentOffset().x;
    double w = contentScrollView_->bounds().width();
    if (w <= 0 || x < 0 || x >= 3 * w) return kDetailPage;
    return kRelatedPage + static_cast<int>(x / w);
}

// Leaves no tab selected, so a caller that wants one selected must do that afterwards, as
// pageControlChangeToIndex does.
void VideoDetailView::layoutSubviewsWithReloadData() {
    for (auto* button : {&relatedBtn_, &detailBtn_, &commentBtn_}) (*button)->setSelected(false);
    relatedBtn_->setTitle(VideoBaseView::relatedTitleWithVideo());
}

void VideoDetailView::pageControlChangeToIndex(int tag) {
    auto shown = page(tag);
    if (!shown) return;
    threePointView_->changeToPointTag(tag - kRelatedPage);
    // The page being left is known only by its selected tab, so this loop must run before
    // layoutSubviewsWithReloadData clears the selection.
    for (int each : {kRelatedPage, kDetailPage, kCommentPage}) {
        if (tab(each)->isSelected()) page(each)->viewWillDisappear();
    }
    layoutSubviewsWithReloadData();
    tab(tag)->setSelected(true);
    shown->viewWillAppear();
    shown->reloadDataWithPlayingVideo();
    // The tag's last three digits are the page's place counted from one: 1003 gives (3 - 1) * 320
    // = 640 at width 320.
    contentScrollView_->setContentOffset({(tag % 1000 - 1) * contentScrollView_->bounds().width(), 0}, true);
}

void VideoDetailView::pageControlIndexChange(Button& button) {
    // Touching the tab of the current page neither reloads nor scrolls it.
    if (button.isSelected()) return;
    pageControlChangeToIndex(button.tag());
}

void VideoDetailView::setPageControlTag(int tag) { pageControlChangeToIndex(tag); }

void VideoDetailView::pageControlChangeWithScrollView(ScrollView& scrollView) {
    double x = scrollView.contentOffset().x;
    double w = scrollView.bounds().width();
    if (w <= 0 || x < 0 || x >= 3 * w) return;
    int tag = kRelatedPage + static_cast<int>(x / w);
    // A swipe that falls back to the page it started from finds its tab still selected, so that
    // page is not reloaded.
    if (!tab(tag)->isSelected()) pageControlChangeToIndex(tag);
}

void VideoDetailView::scrollViewDidEndDragging(ScrollView&, bool) {}

void VideoDetailView::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    if (&scrollView == contentScrollView_.get()) pageControlChangeWithScrollView(scrollView);
}

void VideoDetailView::scrollViewPanGesterTranslationPoint(Point translation, Point contentOffset) {
    auto current = page(getCurrentPageControlTag());
    if (!current) return;
    // For a page that answers true here, a downward pan can bring the strip back, but no pan
    // slides it away.
    if (current->isContentEnoughBig(contentScrollView_->frame().height())) {
        if (translation.y > 0 && isShowPointOrTab_) showTabViewAnimation(true);
        return;
    }
    // For other pages an upward pan hides the strip, though only once the list has left its top
    // (contentOffset.y above 0). The flag tests keep repeated pan reports from starting the same
    // animation again.
    if (translation.y > 0 && isShowPointOrTab_)
        showTabViewAnimation(true);
    else if (translation.y <= 0 && !isShowPointOrTab_ && contentOffset.y > 0)
        hideTabViewAnimation();
}

void VideoDetailView::contentViewEnoughBigStateDownGesture() {
    if (isShowPointOrTab_) showTabViewAnimation(true);
}

void VideoDetailView::showTabViewAnimation(bool animated) {
    // Set before the animation starts, so pan reports arriving while it runs already see the new
    // state.
    isShowPointOrTab_ = false;
    double duration = animated ? kStripAnimation : kStripInstant;
    auto weak = weakFromThis<VideoDetailView>();
    View::animate(
        duration,
        [this] {
            Rect strip = tabButtonBackView_->frame();
            tabButtonBackView_->setFrame({strip.x(), 0, strip.width(), strip.height()});
            Rect content = contentScrollView_->frame();
            contentScrollView_->setFrame(
                {content.x(), kTabStripHeight, content.width(), bounds().height() - kTabStripHeight});
        },
        [weak, duration](bool) {
            // The dots fade only after the strip is back, in a second animation of equal length:
            // 0.5 + 0.5 seconds in the slow case. The area may be gone by then, hence the weak
            // reference.
            auto self = weak.lock();
            if (!self) return;
            View::animate(duration, [self] { self->threePointView_->setAlpha(0); });
        });
    // The content view has a new height, so the page in view must fit itself to it.
    contentScrollViewLayoutMySelfView();
}

void VideoDetailView::hideTabViewAnimation() {
    isShowPointOrTab_ = true;
    constexpr double kDotsHeight = 25;
    View::animate(kStripAnimation, [this] {
        Rect strip = tabButtonBackView_->frame();
        // Moves the strip up by its own height, just past the top edge. The content takes over the
        // space below the dots: with bounds 400 high it starts at 25 and is 375 high.
        tabButtonBackView_->setFrame({strip.x(), -kTabStripHeight, strip.width(), strip.height()});
        Rect content = contentScrollView_->frame();
        contentScrollView_->setFrame({content.x(), kDotsHeight, content.width(), bounds().height() - kDotsHeight});
        threePointView_->setAlpha(1);
    });
    contentScrollViewLayoutMySelfView();
}

void VideoDetailView::contentScrollViewLayoutMySelfView() {
    if (auto current = page(getCurrentPageControlTag())) current->layoutMySelfView();
}

void VideoDetailView::initProtocols() {
    if (protocols_) return;
    protocols_ = ProtocolTools::sharedProtocolTools();
    protocols_->setDelegate(std::static_pointer_cast<ProtocolToolsDelegate>(sharedFromThis<VideoDetailView>()));
}

void VideoDetailView::requestCommentCount() {
    auto video = PlayListManager::sharedInstance()->playingVideo();
    // Without a video id nothing is asked, and the title stays as it is.
    if (!video || !video->flvid() || video->flvid()->empty()) return;
    // The "protocol" entry comes back in userInfo, where both callbacks use it to pick out the
    // answers to this request.
    protocols_->getVideoCommentsWithFlvid(Value(*video->flvid()), Dictionary{{"protocol", kCommentCountProtocol}},
                                          kNetworkOnly);
}

void VideoDetailView::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    if (userInfo.get("protocol").stringValue() != kCommentCountProtocol) return;
    const Value& data = result.get("data");
    // An answer whose data is not a dictionary counts as 0 comments.
    std::int64_t count = data.isDictionary() ? data.dictionary().get("comments").integerValue() : 0;
    setCommentTitleWithNumber(static_cast<std::int32_t>(count));
}

void VideoDetailView::protocolErrorWithResult(const Value&, const Dictionary& userInfo) {
    if (userInfo.get("protocol").stringValue() != kCommentCountProtocol) return;
    setCommentTitleWithNumber(0);
    // Must follow setCommentTitleWithNumber, which clears this flag. While it is set,
    // askMissingCommentCount sends the request again.
    commentCountMissing_ = true;
}

void VideoDetailView::setCommentTitleWithNumber(std::int32_t number) {
    commentCountMissing_ = false;
    lastCommentNumber_ = number;
    // 99 is still shown as a number; from 100 on the overflow text takes its place.
    std::string title = number < kMostCountShown + 1 ? format(detail::kCommentTabFormat, number)
                                                     : std::string(detail::kCommentTabOverflow);
    commentBtn_->setTitle(title);
    commentBtn_->setTitle(title, ControlStateSelected);
}

// Counts one up locally, without asking the server.
void VideoDetailView::updateCommentCountWithAddCommentAction() { setCommentTitleWithNumber(lastCommentNumber_ + 1); }

void VideoDetailView::addTarget(const void*, Action action, int event) {
    // Other event numbers are dropped. A later action for the same event replaces the earlier one.
    if (event == kLeave || event == kRefresh || event == kRotationLock) actions_[event] = std::move(action);
}

void VideoDetailView::perform(int event, const Value& argument) {
    // An event with no action, or an empty one, is passed over silently.
    auto it = actions_.find(event);
    if (it != actions_.end() && it->second) it->second(argument);
}

void VideoDetailView::setVideoDetailVCRotateWithFlag(bool flag) { perform(kRotationLock, Value(flag)); }

void VideoDetailView::refreshDataWithPlayingVideo() {
    askMissingCommentCount();
    perform(kRefresh, Value());
}

void VideoDetailView::askMissingCommentCount() {
    if (!commentCountMissing_) return;
    initProtocols();
    requestCommentCount();
}

void VideoDetailView::observePlayingVideoChange() {
    // Asks in any case, not just after a failure, since the shown count belongs to the previous
    // video.
    initProtocols();
    requestCommentCount();
    showTabViewAnimation(false);
    if (videoCommentView_) videoCommentView_->hiddenKeyBoard();
}

void VideoDetailView::reloadDataWithPlayingVideo() {
    askMissingCommentCount();
    relatedBtn_->setTitle(VideoBaseView::relatedTitleWithVideo());
    if (auto current = page(getCurrentPageControlTag())) current->reloadDataWithPlayingVideo();
}

void VideoDetailView::gotoCommentViewAndShowInputField() {
    // While the pages still glide, the offset does not yet tell which page they will rest on, so
    // the call is dropped.
    if (contentScrollView_->isDecelerating()) return;
    if (getCurrentPageControlTag() != kCommentPage) pageControlChangeToIndex(kCommentPage);
    if (videoCommentView_) videoCommentView_->clickCommentBtn();
}

}  // namespace tavo
