/*
 * Shows one content list at a time below a sliding title bar and switches between the recommend
 * feed and one channel's videos. The bar's y is the state everything else follows: slideBar moves
 * it, layoutSubViewReferNavBar refits the container, the shown list and the cover after it, and
 * isNavigatorOpen is worked out from it, not stored. Grid taps, channel notifications and the tab
 * button all switch content through showChannelsVideosVCWithChannel. Code that opens the bar must
 * call channelView() first, because a waiting channel list is taken up there and only while the
 * bar is closed.
 */
#include "app/home/HomeViewController.h"

#include "app/discovery/cloud/CloudVideoViewController.h"
#include "app/discovery/search/VQSearchViewController.h"
#include "app/home/AdjustFrameUtil.h"
#include "app/home/ChannelListManager.h"
#include "app/home/ChannelView.h"
#include "app/home/ChannelsVideosViewController.h"
#include "app/home/HomeKeys.h"
#include "app/home/RecommendViewController.h"
#include "app/kit/AppContext.h"
#include "app/kit/CustomNavigationBar.h"
#include "app/services/Channel.h"
#include "app/services/Tools.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace tavo {

using namespace platform;

namespace {

constexpr double kBarHeight = 44;
constexpr double kStatusStripHeight = 20;
const Color kStatusStripColor = Color::rgb255(45, 45, 45);
const Rect kTabBarOverViewFrame{0, 4, 50, 44};

bool isHomeEntry(const MaybeText& channelId) { return Channel::isSameId(channelId, std::string(home::kHomeChannelId)); }

// The rest of the window ignores touches while a finger drags the bar.
void setWindowTouchable(bool touchable) {
    auto window = Window::keyWindow();
    if (window && !window->subviews().empty()) window->subviews().front()->setUserInteractionEnabled(touchable);
}

// Null while there is no app context, so both push actions test the result before using it.
std::shared_ptr<NavigationController> rootNavigation() {
    auto app = AppContext::shared();
    return app ? app->rootNavigationController() : nullptr;
}

}  // namespace

// The bar is handed out through navBar() and can outlive this object, so the recognizer is taken
// off it here. The null tests cover a controller destroyed before viewDidLoad ran.
HomeViewController::~HomeViewController() {
    subscriptions_.clear();
    if (navBar_ && panGestureRecognizer_) navBar_->removeGestureRecognizer(panGestureRecognizer_.get());
}

// Wraps a member function as a control action. The capture is weak because the controller owns
// controls that store such actions, for instance maskView_; a strong capture would form a cycle
// and keep both alive.
Control::Action HomeViewController::action(void (HomeViewController::*method)()) {
    return [weak = weakFromThis<HomeViewController>(), method](Control&) {
        if (auto self = weak.lock()) (self.get()->*method)();
    };
}

// Order matters: the channel list is filled before the grid is built from it, the bar exists
// before the container takes its lower edge, and the container and recommend controller exist
// before the first content is shown.
void HomeViewController::viewDidLoad() {
    TabSubBaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(Color::whiteColor());
    // The content lists bring their own tables.
    tableView()->removeFromSuperview();
    setTableView(nullptr);

    needToTop_ = true;
    channelList_ = getChannelList();
    // Added before the bar and the container, so both lie in front of it. The grid starts at the
    // bar's closed y and is 298 high, exactly the bar's travel: closed at 20, it spans 20 to 318,
    // and the open bar rests at 318.
    root->addSubview(channelView());
    initNavBar();

    Rect bar = navBar_->frame();
    containerView_ = make<View>(Rect{0, bar.maxY(), root->bounds().width(), root->bounds().height() - bar.maxY()});
    containerView_->setBackgroundColor(Color::whiteColor());
    root->addSubview(containerView_);

    recommendVC_ = make<RecommendViewController>();
    // Asking for the view makes the controller load now, since the switch below calls
    // refreshLoading, which needs its table, refresh header and data source.
    recommendVC_->view();
    auto home = make<Channel>();
    home->setCid(std::string(home::kHomeChannelId));
    showChannelsVideosVCWithChannel(home, false);
    layoutSubViewReferNavBar();

    // Registered last, because the handlers work on the views made above.
    auto& center = NotificationCenter::defaultCenter();
    auto weak = weakFromThis<HomeViewController>();
    subscriptions_ +=
        center.addObserver(this, home::kSelectChannelNotification, nullptr, [weak](const Notification& n) {
            if (auto self = weak.lock()) self->selectChannel(n);
        });
    subscriptions_ +=
        center.addObserver(this, home::kChannelListUpdatedNotification, nullptr, [weak](const Notification&) {
            if (auto self = weak.lock()) self->channelListUpdated();
        });
}

void HomeViewController::initNavBar() {
    navBar_ = CustomNavigationBar::initWithFrame({0, statusBarOffset(), 320, kBarHeight});
    navBar_->homeVCSetNormalImage(imageNamed("actionbar_ic_navigator_normal.png"),
                                  imageNamed("actionbar_ic_navigator_pressed.png"), "left", this,
                                  action(&HomeViewController::leftButtonAction));
    navBar_->setNormalImage(imageNamed("actionbar_ic_play_normal.png"), imageNamed("actionbar_ic_play_pressed.png"),
                            "other", this, action(&HomeViewController::otherBtnButtonAction));
    navBar_->setNormalImage(imageNamed("actionbar_ic_search_normal.png"), imageNamed("actionbar_ic_search_pressed.png"),
                            "right", this, action(&HomeViewController::rightButtonAction));
    view()->addSubview(navBar_);
    panGestureRecognizer_ = make<PanGestureRecognizer>();
    // The cast holds because this target is attached to a PanGestureRecognizer and nothing else.
    panGestureRecognizer_->addTarget([weak = weakFromThis<HomeViewController>()](GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->panGestureHandler(static_cast<PanGestureRecognizer&>(recognizer));
    });
    navBar_->addGestureRecognizer(panGestureRecognizer_);
}

HomeViewController::Channels HomeViewController::getChannelList() {
    return ChannelListManager::sharedManager()->getChannelList();
}

std::uint32_t HomeViewController::channelViewSeletedIndexWith(const MaybeText& channelId) const {
    for (std::size_t i = 0; i < channelList_.size(); ++i)
        if (Channel::isSameId(channelList_[i]->cid(), channelId)) return static_cast<std::uint32_t>(i);
    return kNoSelection;
}

// y grows downwards, so a bar even one point below its closed place counts as open, also in the
// middle of a drag. Without a bar the answer is false.
bool HomeViewController::isNavigatorOpen() const { return navBar_ && navBar_->frame().y() > closedY(); }

const std::shared_ptr<ChannelView>& HomeViewController::channelView() {
    if (!channelView_) {
        channelView_ = ChannelView::initWithFrame({0, statusBarOffset(), view()->bounds().width(), kNavigatorHeight},
                                                  channelList_);
        channelView_->setDelegate(weakFromThis<HomeViewController>());
    } else if (needUpdateChannelView_ && !isNavigatorOpen()) {
        // Read before channelList_ is replaced, because the index counts in the old list. The
        // selection is carried over by id, since entries may move: with B chosen at 1 in A, B, C,
        // a new list A, C, B gives 2, and a list without B gives kNoSelection.
        std::uint32_t selected = channelView_->seletedIndex();
        // Without a selection in the old grid, the shown content names the entry to keep.
        MaybeText kept = selected < channelList_.size() ? channelList_[selected]->cid() : selectedChannelCid_;
        channelList_ = getChannelList();
        auto rebuilt = ChannelView::initWithFrame(channelView_->frame(), channelList_);
        rebuilt->setDelegate(weakFromThis<HomeViewController>());
        // The new grid goes in under the old one before that is removed, which keeps it at the
        // same depth, behind the bar.
        view()->insertSubviewBelow(rebuilt, channelView_.get());
        channelView_->removeFromSuperview();
        channelView_ = rebuilt;
        channelView_->setSeletedIndex(channelViewSeletedIndexWith(kept));
        needUpdateChannelView_ = false;
    }
    return channelView_;
}

// Switches content only when the id differs from the shown one. Choosing the same channel again
// keeps its list as it stands and just renews the title and layout and removes the cover.
void HomeViewController::showChannelsVideosVCWithChannel(const std::shared_ptr<Channel>& channel, bool animated) {
    if (!Channel::isSameId(selectedChannelCid_, channel->cid())) {
        // selectedVC_ is weak, so the old view is taken out while its controller is still held;
        // resetting or replacing channelsVideosVC_ below may destroy it.
        if (auto shown = selectedVC_.lock()) shown->view()->removeFromSuperview();
        selectedChannelCid_ = channel->cid();
        bool home = isHomeEntry(selectedChannelCid_);
        std::shared_ptr<TabSubBaseViewController> shown;
        if (home) {
            shown = recommendVC_;
            channelsVideosVC_.reset();
        } else {
            channelsVideosVC_ = make<ChannelsVideosViewController>();
            channelsVideosVC_->setChannel(channel);
            shown = channelsVideosVC_;
        }
        // Set before the layout call below, which sizes whichever list selectedVC_ names.
        selectedVC_ = shown;
        shown->viewWillAppear(false);
        containerView_->addSubview(shown->view());
        // Sent when leaving home as well: a hidden feed redraws as soon as an automatic refresh
        // answers, while a shown one waits until it is next shown.
        recommendVC_->messageOfViewIsShow(home);
        if (home) recommendVC_->refreshLoading();
        if (animated) {
            // Sized for the container first, so only x moves during the slide.
            layoutSubViewReferNavBar();
            const auto& content = shown->view();
            Rect frame = content->frame();
            content->setFrame({320, frame.y(), frame.width(), frame.height()});
            View::animate(kSwitchDuration, [&] { content->setFrame({0, frame.y(), frame.width(), frame.height()}); });
        }
    }
    // The title goes in before the layout call, because that call decides whether the title
    // accepts touches.
    if (auto shown = selectedVC_.lock()) navBar_->setTitleView(shown->customNavigationBarTitleView());
    layoutSubViewReferNavBar();
    if (maskView_) maskView_->removeFromSuperview();
}

// Refits what depends on the bar's position. With a root 460 high and the 44-high bar at y 20, the
// container starts at 64 and is 396 high; at y 318 it starts at 362 and is 98 high. The title
// takes touches only while the navigator is closed.
void HomeViewController::layoutSubViewReferNavBar() {
    Rect bar = navBar_->frame();
    const auto& root = view();
    containerView_->setFrame({0, bar.maxY(), root->bounds().width(), root->bounds().height() - bar.height() - bar.y()});
    if (auto shown = selectedVC_.lock()) shown->setViewHeight(static_cast<float>(containerView_->frame().height()));
    if (const auto& title = navBar_->titleView()) title->setUserInteractionEnabled(!isNavigatorOpen());
    setMaskViewFrame();
}

// The offset counts from where the bar is now. The layout runs in the same call, so inside an
// animation block the content travels with the bar.
void HomeViewController::slideBar(double offset) {
    AdjustFrameUtil::adjustFrameWithOffsetY(offset, *navBar_, closedY(), openY());
    layoutSubViewReferNavBar();
}

void HomeViewController::hideStatusStripUnlessOpen() {
    if (statusBarBG_) statusBarBG_->setHidden(!isNavigatorOpen());
}

// Meant to run after a slide, when the bar has its final y. The cover is made once, on first use,
// and a touch on it runs leftButtonAction, which closes an open navigator.
void HomeViewController::addOrRemoveMaskView() {
    if (!maskView_) {
        maskView_ = make<Control>(containerView_->frame());
        maskView_->setBackgroundColor(Color::clear());
        maskView_->addTarget(this, action(&HomeViewController::leftButtonAction), ControlEventTouchDown);
    }
    if (isNavigatorOpen() && !maskView_->superview()) {
        // setMaskViewFrame skips a cover that is out of the hierarchy, so its frame may be out of
        // date by now.
        maskView_->setFrame(containerView_->frame());
        view()->addSubview(maskView_);
    } else if (!isNavigatorOpen()) {
        maskView_->removeFromSuperview();
    }
}

void HomeViewController::setMaskViewFrame() {
    if (maskView_ && maskView_->superview()) maskView_->setFrame(containerView_->frame());
}

// Toggles the navigator. The bar button, the cover and a grid choice all come through here, so
// each of them records the button event.
void HomeViewController::leftButtonAction() {
    Analytics::sharedInstance()->event(home::kNaviButtonEvent);
    double target = closedY();
    if (!isNavigatorOpen()) {
        if (statusBarBG_) statusBarBG_->setHidden(false);
        // Called for its effect: a waiting list must be taken up before the slide, while the bar
        // still counts as closed.
        channelView();
        target = openY();
    }
    // Measured from the bar's present y, so a partly open bar also lands right: closed at 20 and
    // standing at 120, it moves by -100.
    double offset = target - navBar_->frame().y();
    View::animate(
        kSlideDuration, [&] { slideBar(offset); },
        [weak = weakFromThis<HomeViewController>()](bool) {
            if (auto self = weak.lock()) {
                self->addOrRemoveMaskView();
                self->hideStatusStripUnlessOpen();
            }
        });
}

// Asks for the full travel of -298 and relies on the clamp in slideBar: a bar standing 100 below
// its closed place moves just 100.
void HomeViewController::navBarToTop(bool animated) {
    if (!isNavigatorOpen()) return;
    auto finish = [weak = weakFromThis<HomeViewController>()](bool) {
        if (auto self = weak.lock()) {
            if (self->maskView_) self->maskView_->removeFromSuperview();
            if (self->statusBarBG_) self->statusBarBG_->setHidden(true);
        }
    };
    if (animated) {
        View::animate(
            kSlideDuration, [&] { slideBar(-kNavigatorHeight); }, finish);
    } else {
        slideBar(-kNavigatorHeight);
        finish(true);
    }
}

// Runs for each step of a drag. The translation is set back to zero after use, so every step
// brings only the movement since the last: a finger at 10 and then 25 moves the bar by 10 and 15.
void HomeViewController::panGestureHandler(PanGestureRecognizer& recognizer) {
    setWindowTouchable(false);
    auto on = recognizer.view();
    Point translation = recognizer.translationInView(on.get());
    channelView();
    slideBar(translation.y);
    hideStatusStripUnlessOpen();
    recognizer.setTranslation({0, 0}, on.get());
    if (recognizer.state() != GestureState::Ended && recognizer.state() != GestureState::Cancelled) return;

    setWindowTouchable(true);
    double y = navBar_->frame().y();
    // The direction at release decides, not the position. With closed 20, open 318 and the bar at
    // 120, an upward velocity gives -100; a downward or zero velocity gives 198.
    double distance = recognizer.velocityInView(on.get()).y < 0 ? closedY() - y : openY() - y;
    if (distance == 0) return;
    Analytics::sharedInstance()->event(home::kNaviGestureEvent);
    View::animate(
        kSlideDuration, [&] { slideBar(distance); },
        [weak = weakFromThis<HomeViewController>()](bool finished) {
            auto self = weak.lock();
            if (!self || !finished) return;
            self->addOrRemoveMaskView();
            self->hideStatusStripUnlessOpen();
        });
}

void HomeViewController::selectedAtIndex(ChannelView&, std::uint32_t index) {
    if (index >= channelList_.size()) return;
    auto channel = channelList_[index];
    std::string cid = channel->cid().value_or("");
    auto analytics = Analytics::sharedInstance();
    if (channel->hasId(home::kPopularChannelId)) analytics->event(home::kPopularChannelEvent);
    analytics->event(home::kChannelIconEvent, cid);
    showChannelsVideosVCWithChannel(channel, true);
    // The grid is chosen from while the navigator is open, so the toggle closes it, with the new
    // content already in place.
    leftButtonAction();
}

void HomeViewController::selectChannel(const Notification& notification) {
    auto notified = objectCast<Channel>(notification.object);
    if (!notified) return;
    // A newer list may be waiting: the grid is rebuilt first, so the index names the entry
    // in the list the navigator shows.
    const auto& grid = channelView();
    std::uint32_t index = channelViewSeletedIndexWith(notified->cid());
    grid->setSeletedIndex(index);
    // A fresh record is filled, so setting the picture style leaves the sender's object unchanged.
    auto channel = make<Channel>();
    channel->setCid(notified->cid());
    channel->setCname(notified->cname());
    channel->setCtype(notified->ctype());
    // The picture style comes from the navigator's list, never from the notified record.
    if (index < channelList_.size()) channel->setIsImgPortrait(channelList_[index]->isImgPortrait());
    if (channel->hasId(home::kPopularChannelId)) Analytics::sharedInstance()->event(home::kPopularChannelEvent);
    showChannelsVideosVCWithChannel(channel, true);
}

void HomeViewController::channelListUpdated() {
    needUpdateChannelView_ = true;
    if (!isNavigatorOpen()) channelView();
}

std::shared_ptr<View> HomeViewController::customTabBarOverView() {
    auto over = make<Control>(kTabBarOverViewFrame);
    over->setBackgroundColor(Color::clear());
    over->addTarget(this, action(&HomeViewController::handleTabBarOverViewAction), ControlEventTouchDown);
    return over;
}

void HomeViewController::handleTabBarOverViewAction() {
    navBarToTop(true);
    if (!isHomeEntry(selectedChannelCid_)) {
        auto home = make<Channel>();
        home->setCid(std::string(home::kHomeChannelId));
        showChannelsVideosVCWithChannel(home, true);
        // Index 0 is set without a search by id: the home entry is taken to be the first in the
        // grid.
        channelView()->setSeletedIndex(0);
    }
    // Needed when home was already shown. After a switch the call has been made once, and
    // refreshLoading turns a repeat away while the header is loading.
    recommendVC_->refreshLoading();
}

void HomeViewController::otherBtnButtonAction() {
    Analytics::sharedInstance()->event(home::kCloudPlayEvent);
    if (auto navigation = rootNavigation()) navigation->pushViewController(make<CloudVideoViewController>(), true);
}

void HomeViewController::rightButtonAction() {
    if (auto navigation = rootNavigation()) navigation->pushViewController(make<VQSearchViewController>(), true);
}

// Ignores the key path and reads the new height from "new". The bar returns to its closed position
// with the root's width, and the layout call must follow so the container fits the new height.
void HomeViewController::observeValueForKeyPath(const std::string&, const Value& change) {
    const auto& root = view();
    Rect frame = root->frame();
    root->setFrame({frame.x(), frame.y(), frame.width(), change["new"].doubleValue()});
    navBar_->setFrame({0, statusBarOffset(), root->bounds().width(), kBarHeight});
    layoutSubViewReferNavBar();
}

void HomeViewController::containerSizeHeightChanged(float height) {
    observeValueForKeyPath("containerSizeHeight", Dictionary{{"new", static_cast<double>(height)}});
}

void HomeViewController::viewWillAppear(bool animated) {
    TabSubBaseViewController::viewWillAppear(animated);
    if (Tools::isSystemVersionAtLeast7() && !statusBarBG_) {
        statusBarBG_ = make<View>(Rect{0, 0, 320, kStatusStripHeight});
        statusBarBG_->setBackgroundColor(kStatusStripColor);
        statusBarBG_->setHidden(true);
        view()->addSubview(statusBarBG_);
    }
    navBarToTop(false);
    auto shown = selectedVC_.lock();
    if (needToTop_ && shown && shown->tableView()) {
        // While a refresh runs the list rests at kHeaderLoadingOffset, which keeps the loading
        // header in sight.
        bool loading = shown->refreshView() && shown->refreshView()->state() == VQRefreshTableHeaderView::kStateLoading;
        shown->tableView()->setContentOffset({0, loading ? kHeaderLoadingOffset : 0}, false);
    }
    if (shown && shown == recommendVC_) recommendVC_->messageOfViewIsShow(true);
}

void HomeViewController::viewWillDisappear(bool animated) {
    TabSubBaseViewController::viewWillDisappear(animated);
    if (recommendVC_ && selectedVC_.lock() == recommendVC_) recommendVC_->messageOfViewIsShow(false);
    needToTop_ = true;
}

// needToTop_ is set by viewDidLoad and viewWillDisappear and cleared here, so the first appearance
// starts at the top, while a return after a completed disappearance keeps the scroll position.
void HomeViewController::viewDidDisappear(bool animated) {
    TabSubBaseViewController::viewDidDisappear(animated);
    needToTop_ = false;
}

}  // namespace tavo
