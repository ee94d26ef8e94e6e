/*
 * Fills a table with a banner and sections of videos, first from the cache and then from the
 * network. Requests go out through HomeDataHelper and their answers come back as notifications,
 * which the two result handlers check before replacing anything. isAutoRefresh_ tells the sections
 * handler who asked: an answer to a user's refresh is applied at once, while one to the timer's
 * refresh is read from the cache when the feed is hidden or next shown. The refresh timer is
 * stopped in the background, and the return to the foreground chooses between a refresh and a new
 * countdown.
 */
#include "app/home/RecommendViewController.h"

#include <algorithm>

#include "app/home/ChannelListManager.h"
#include "app/home/ChannelsVideosDataSource.h"
#include "app/home/HomeDataHelper.h"
#include "app/home/HomeKeys.h"
#include "app/home/ResultDictionary.h"
#include "app/home/SectionHearderView.h"
#include "app/home/TopRecommendView.h"
#include "app/kit/AppContext.h"
#include "app/kit/CustomTabViewController.h"
#include "app/kit/LoadingViewUtil.h"
#include "app/kit/ShellKeys.h"
#include "app/kit/VQLoadingFailView.h"
#include "app/services/Channel.h"
#include "app/services/NetworkTools.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {

// The two moments the foreground rule compares, shared by the process (a fresh world in
// tests starts them at 0 again).
struct FeedMoments {
    // Wall-clock seconds. A zero lastRefresh means no refresh has succeeded yet, which makes the
    // time since then so long that the foreground rule refreshes.
    double lastRefresh = 0;
    double enterBackground = 0;
};

FeedMoments& moments() { return *sharedInstance<FeedMoments>(); }

double now() { return Clock::current().wallTime(); }

std::vector<std::shared_ptr<Video>> videosOf(const Value& items) {
    // A missing result becomes an empty list, so callers can loop over it without a test.
    auto videos = Video::videosWithDictionary(items);
    return videos ? std::move(*videos) : std::vector<std::shared_ptr<Video>>{};
}

// The interests section is the one whose channel id is "0"; a channel named by a word
// ("Tavo") also reads as 0 as a number, but is a real channel.
bool isInterestsChannel(const Channel& channel) { return channel.hasId(home::kInterestsChannelId); }

}  // namespace

// The timer's block holds only a weak reference, so a timer left pending would fire with nothing
// to refresh.
RecommendViewController::~RecommendViewController() { stopTimer(); }

double RecommendViewController::lastRefreshDataTime() { return moments().lastRefresh; }
void RecommendViewController::setLastRefreshDataTime(double seconds) { moments().lastRefresh = seconds; }

void RecommendViewController::viewDidLoad() {
    TabSubBaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(Color::clear());
    Rect screen = Screen::bounds();
    root->setFrame({0, 0, screen.width(), screen.height() - kTabBarAndStatusBar});
    tableView()->setFrame(root->bounds());

    // Must exist before doInit and the result handlers run: hasContent and the section methods use
    // it without a null test.
    source_ = ChannelsVideosDataSource::init();
    tableView()->setDataSource(source_);

    topRecommendView_ = TopRecommendView::initWithFrame({0, 0, tableView()->bounds().width(), kBannerHeight});
    topRecommendView_->setDelegate(weakFromThis<RecommendViewController>());
    tableView()->setTableHeaderView(topRecommendView_);

    auto& center = NotificationCenter::defaultCenter();
    auto weak = weakFromThis<RecommendViewController>();
    auto observe = [&](const char* name, void (RecommendViewController::*handler)(const Notification&)) {
        subscriptions_ += center.addObserver(this, name, nullptr, [weak, handler](const Notification& n) {
            if (auto self = weak.lock()) (self.get()->*handler)(n);
        });
    };
    auto observePlain = [&](std::string_view name, void (RecommendViewController::*handler)()) {
        subscriptions_ += center.addObserver(this, std::string(name), nullptr, [weak, handler](const Notification&) {
            if (auto self = weak.lock()) (self.get()->*handler)();
        });
    };
    // The result observers are in place before doInit sends its requests, since the answers arrive
    // only as notifications.
    observe(home::kTopRecommendResultNotification, &RecommendViewController::getTopRecommendResult);
    observe(home::kRecommendVideosResultNotification, &RecommendViewController::getRecommendVideosResult);
    observePlain(home::kLoginSuccessNotification, &RecommendViewController::loginChange);
    observePlain(keys::kLoginOutNotification, &RecommendViewController::loginChange);
    observePlain(home::kSubTagIsChangeNotification, &RecommendViewController::subTagIsChange);

    doInit();

    observePlain(kApplicationWillEnterForegroundNotification, &RecommendViewController::applicationWillEnterForeground);
    observePlain(kApplicationDidEnterBackgroundNotification, &RecommendViewController::applicationDidEnterBackground);
}

// Counts sections, not videos: a feed of two empty sections is content here, although
// hasSectionVideos says no.
bool RecommendViewController::hasContent() const { return !topRecommend_.empty() || !source_->dataArray().empty(); }

void RecommendViewController::dismissOverlays() {
    LoadingViewUtil::dismissLoadingViewForView(*view());
    VQLoadingFailView::dismissForView(*view());
}

// Scrolling is locked under the overlay. Both result handlers unlock it, the sections handler only
// for a refresh that was not automatic, so a new path that shows this overlay must end in one of
// them.
void RecommendViewController::showLoadingOverlay() {
    LoadingViewUtil::showLoadingViewForView(*view(), std::string(shell::kLoadingContent));
    tableView()->setScrollEnabled(false);
}

void RecommendViewController::showFailureOverlay() {
    VQLoadingFailView::showForView(*view(), [weak = weakFromThis<RecommendViewController>()](Control&) {
        if (auto self = weak.lock()) self->touchRefreshData();
    });
}

// Draws what the cache holds, then picks one of four ways. With a network, an empty page gets the
// loading overlay and a filled one the refresh header, and both send requests. Without one, an
// empty page gets the failure overlay and a filled one stays as it is.
void RecommendViewController::doInit() {
    dismissOverlays();
    auto helper = HomeDataHelper::sharedHelper();
    auto banner = helper->getTopRecommendFromeCache(true);
    auto sections = helper->getRecommendVideosFromeCache(true);
    if (banner || sections) {
        // Either half may be missing from the cache. An empty Value fails isFeedAnswer, so the
        // handler leaves that half alone.
        handleTopRecommendResult(banner ? Value(*banner) : Value());
        handleRecommendVideosResult(sections ? Value(*sections) : Value());
        tableView()->reloadData();
    }
    bool network = Tools::isNetworkAvailableAndShowToast();
    if (network && !hasContent()) {
        showLoadingOverlay();
        refreshData();
    } else if (network) {
        refreshView()->vqRefreshLoading(*tableView());
        refreshData();
    } else if (!hasContent()) {
        showFailureOverlay();
    }
}

// With false the helper's return value is not used; the answers come later to
// getTopRecommendResult and getRecommendVideosResult.
void RecommendViewController::sendRequests() {
    auto helper = HomeDataHelper::sharedHelper();
    helper->getTopRecommendFromeCache(false);
    helper->getRecommendVideosFromeCache(false);
    ChannelListManager::sharedManager()->update();
}

// The refresh a user sees. Restarting the timer first counts the next automatic refresh from now,
// and clearing isAutoRefresh_ makes the sections handler apply the answer at once. Without a
// network no answer will come, so the refresh is finished here.
void RecommendViewController::refreshData() {
    TabSubBaseViewController::refreshData();
    restartTimer();
    isAutoRefresh_ = false;
    if (Tools::isNetworkAvailableAndShowToast())
        sendRequests();
    else
        finishRefreshData();
}

// Uses the network check without a toast, because nobody asked for this refresh. The flag is set
// only when requests really go out, and the timer is started again either way, so a spell without
// a network does not end the cycle.
void RecommendViewController::autoRefreshData() {
    if (Tools::isNetworkAvailable()) {
        isAutoRefresh_ = true;
        sendRequests();
    }
    restartTimer();
}

void RecommendViewController::refreshLoading() {
    if (!Tools::isNetworkAvailableAndShowToast()) return;
    // A refresh already under way is left to finish, so repeated calls, such as a tab tap right
    // after a switch to home, do not send the requests twice.
    if (refreshView()->state() == VQRefreshTableHeaderView::kStateLoading || refreshReloading()) return;
    if (hasContent()) {
        // Moves the list down to uncover the header before it starts to show loading.
        tableView()->setContentOffset({0, kHeaderLoadingOffset}, false);
        refreshView()->vqRefreshLoading(*tableView());
        refreshData();
    } else {
        VQLoadingFailView::dismissForView(*view());
        touchRefreshData();
    }
}

void RecommendViewController::touchRefreshData() {
    // Checked before the failure overlay is dismissed, so without a network the overlay and its
    // retry stay on the page.
    if (!Tools::isNetworkAvailableAndShowToast()) return;
    VQLoadingFailView::dismissForView(*view());
    showLoadingOverlay();
    refreshData();
}

// Stops the old timer first, so at most one countdown is pending however many refreshes overlap.
void RecommendViewController::restartTimer() {
    stopTimer();
    timer_ = RunLoop::main().scheduleTimer(
        kAutoRefreshInterval, false,
        [weak = weakFromThis<RecommendViewController>()](Timer&) {
            if (auto self = weak.lock()) self->autoRefreshData();
        },
        this);
}

void RecommendViewController::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

// Takes the loading overlay away whether or not the banner arrived. A failed banner is passed over
// in silence; the failure overlay and toast are left to the sections handler.
void RecommendViewController::getTopRecommendResult(const Notification& notification) {
    auto result = objectCast<ResultDictionary>(notification.object);
    if (!result) return;
    LoadingViewUtil::dismissLoadingViewForView(*view());
    tableView()->setScrollEnabled(true);
    if (result->value().get(home::kResultValueKey).boolValue())
        handleTopRecommendResult(result->value().get(home::kData));
}

// Handles the sections for both kinds of refresh. One that was not automatic is applied or
// reported here and always finished. An automatic one shows no error and does not use the answer
// directly: it marks the feed for a redraw from the cache.
void RecommendViewController::getRecommendVideosResult(const Notification& notification) {
    auto result = objectCast<ResultDictionary>(notification.object);
    if (!result) return;
    const Value& answer = result->value().get(home::kData);
    // An answer that carries an error code failed as much as one that never came, and so
    // did one whose "data" is no list of sections: it replaces nothing.
    bool success = result->value().get(home::kResultValueKey).boolValue() && isFeedAnswer(answer);
    if (!isAutoRefresh_) {
        LoadingViewUtil::dismissLoadingViewForView(*view());
        tableView()->setScrollEnabled(true);
        if (success) {
            // Only a successful refresh of this kind moves the time; an automatic one leaves it,
            // so the foreground rule does not count it.
            setLastRefreshDataTime(now());
            handleRecommendVideosResult(answer);
            // A feed without a single video is a blank page: the overlay offers the retry.
            if (!hasSectionVideos()) showFailureOverlay();
        } else {
            // A banner alone above an empty page would hide that the feed failed.
            if (source_->dataArray().empty()) showFailureOverlay();
            // The server's own message is preferred, and the general retry text stands in when the
            // answer has none.
            Tools::showToast(NetworkTools::serverMessage(answer).value_or(shell::kLoadFailedRetry), view());
        }
        finishRefreshData();
        return;
    }
    // Cleared as soon as the answer is here, so the next one is not taken for automatic by
    // mistake.
    isAutoRefresh_ = false;
    if (!viewIsShow_) {
        // refreshFromeCache does nothing without this mark.
        needsReload_ = true;
        refreshFromeCache();
    } else if (success) {
        // A shown feed is only marked, so the list does not change while it is being read;
        // messageOfViewIsShow(true) draws it the next time.
        needsReload_ = true;
    }
}

// Redraws once per mark. The mark is cleared before the cache is read, so if no sections are found
// the old feed stays and no further attempt is made until something marks it again.
void RecommendViewController::refreshFromeCache() {
    if (!needsReload_) return;
    needsReload_ = false;
    auto helper = HomeDataHelper::sharedHelper();
    auto banner = helper->getTopRecommendFromeCache(true);
    auto sections = helper->getRecommendVideosFromeCache(true);
    if (!sections) return;
    dismissOverlays();
    handleTopRecommendResult(banner ? Value(*banner) : Value());
    handleRecommendVideosResult(*sections);
    tableView()->reloadData();
}

// HomeViewController passes true when the feed comes into view and false when another channel or
// screen replaces it.
void RecommendViewController::messageOfViewIsShow(bool shown) {
    viewIsShow_ = shown;
    if (shown) refreshFromeCache();
}

bool RecommendViewController::isFeedAnswer(const Value& answer) {
    return NetworkTools::isSuccessAnswer(answer) && answer["data"].isArray();
}

bool RecommendViewController::hasSectionVideos() const {
    const Array& sections = source_->dataArray();
    return std::any_of(sections.begin(), sections.end(),
                       [](const Value& videos) { return videos.isArray() && !videos.array().empty(); });
}

void RecommendViewController::handleTopRecommendResult(const Value& answer) {
    // An answer of another shape leaves the banner as it was, as a failed one does.
    if (!isFeedAnswer(answer)) return;
    // Only the videos the banner shows become records: a list of 100,000 costs what a
    // short one does.
    const Value& items = answer["data"];
    // The check above has made sure the data is an array. The smaller of the two counts is taken,
    // so a list shorter than the banner's limit is used whole and the range never runs past its
    // end.
    const std::size_t shown = std::min(items.array().size(), TopRecommendView::kMaxPages);
    // Holds exactly the videos given to the banner, in the same order, because selectedAtIndex
    // uses the banner's index to look one up here.
    topRecommend_ = videosOf(Value(Array(items.array().begin(), items.array().begin() + std::ptrdiff_t(shown))));
    topRecommendView_->setVideos(topRecommend_);
}

// Changes a note only if it is longer than the limit and has the prefix; one of exactly the limit
// stays whole. Length is counted in UTF-16 units, not bytes: a Chinese character from the basic
// plane counts as 1, although it takes 3 bytes in UTF-8.
std::string RecommendViewController::shortenedUpdateNote(const std::string& note) {
    if (utf16Length(note) <= static_cast<std::size_t>(keys::kUpdateNoteLongerThan) ||
        !hasPrefix(note, keys::kUpdateNotePrefix))
        return note;
    return replacingAll(note, keys::kUpdateNoteCentury, keys::kUpdateNoteShort);
}

// Builds two lists that must stay in step: entry i of channels names the header for entry i of
// sections. Both are replaced together, and an answer of the wrong shape replaces neither.
void RecommendViewController::handleRecommendVideosResult(const Value& answer) {
    if (!isFeedAnswer(answer)) return;
    Array sections, channels;
    for (const Value& section : answer["data"].array()) {
        Array videos;
        for (auto& video : videosOf(section["data"])) {
            if (const auto& note = video->update_info()) video->setUpdate_info(shortenedUpdateNote(*note));
            videos.emplace_back(std::move(video));
        }
        const Value& value = section["value"];
        sections.emplace_back(std::move(videos));
        // A section without a "value" dictionary still adds an entry, made from an empty one. If
        // the second of three were skipped, the third section's header would be looked up at index
        // 2 in a list of two.
        channels.emplace_back(Channel::channelWithDictionary(value.isDictionary() ? value.dictionary() : Dictionary{}));
    }
    source_->setDataArray(std::move(sections));
    source_->setChannelInfo(std::move(channels));
}

// HomeViewController places this button in its bar and switches its touches off while the
// navigator is open. The same logo is set for both states, so a press does not change the picture.
std::shared_ptr<View> RecommendViewController::customNavigationBarTitleView() {
    auto logo = imageNamed("actionbar_logo.png");
    auto button = make<Button>(Rect{0, 0, 54, 44});
    button->setImage(logo, ControlStateNormal);
    button->setImage(logo, ControlStateHighlighted);
    button->addTarget(
        this,
        [weak = weakFromThis<RecommendViewController>()](Control&) {
            if (auto self = weak.lock()) self->titleBtnAction();
        },
        ControlEventTouchUpInside);
    return button;
}

void RecommendViewController::titleBtnAction() { tableView()->setContentOffset({0, 0}, true); }

double RecommendViewController::heightForRowAtIndexPath(TableView& table, IndexPath path) {
    return source_->heightForRowAtIndexPath(table, path);
}

// Without channel info there is nothing to title, so the headers take no space.
double RecommendViewController::heightForHeaderInSection(TableView&, std::size_t) {
    return source_->channelInfo().isArray() && !source_->channelInfo().array().empty() ? kSectionHeaderHeight : 0;
}

// Null when the section is past the end or its entry is not a Channel, so callers test the result.
std::shared_ptr<Channel> RecommendViewController::channelOfSection(std::size_t section) const {
    const Value& info = source_->channelInfo();
    if (!info.isArray() || section >= info.array().size()) return nullptr;
    return info.array()[section].objectAs<Channel>();
}

std::shared_ptr<View> RecommendViewController::viewForHeaderInSection(TableView& table, std::size_t section) {
    auto channel = channelOfSection(section);
    if (!channel) return nullptr;
    auto header = SectionHearderView::initWithFrame({0, 0, table.bounds().width(), kSectionHeaderHeight});
    // Keeps the section number on the header; the tap handler below takes its index as a section
    // number too.
    header->setTag(static_cast<int>(section));
    header->setDelegate(weakFromThis<RecommendViewController>());
    header->setTitle(channel->cname().value_or(""));
    return header;
}

void RecommendViewController::selectedAtIndex(TopRecommendView&, std::uint32_t index) {
    if (index >= topRecommend_.size()) return;
    Analytics::sharedInstance()->event(home::kRecommendPictureEvent);
    if (auto app = AppContext::shared()) app->playVideo(topRecommend_[index]);
}

// The header of an ordinary channel posts the channel, and HomeViewController::selectChannel
// switches to it. The interests header opens the user center tab instead.
void RecommendViewController::selectedAtIndex(SectionHearderView&, std::uint32_t index) {
    auto channel = channelOfSection(index);
    if (!channel) return;
    auto analytics = Analytics::sharedInstance();
    if (!isInterestsChannel(*channel)) {
        analytics->event(home::kChannelMoreEvent, channel->cid().value_or(""));
        NotificationCenter::defaultCenter().post(home::kSelectChannelNotification, channel);
        return;
    }
    auto app = AppContext::shared();
    auto navigation = app ? app->rootNavigationController() : nullptr;
    // The cast gives null when the top controller is not the tab controller. The tab then stays as
    // it is, but the event is still recorded.
    if (auto tabs =
            std::dynamic_pointer_cast<CustomTabViewController>(navigation ? navigation->topViewController() : nullptr))
        tabs->setSelectedIndex(kUserCenterTab);
    analytics->event(home::kChannelMoreEvent, home::kInterestsLabel);
}

void RecommendViewController::applicationDidEnterBackground() {
    stopTimer();
    moments().enterBackground = now();
}

// The timer was stopped on the way to the background, so it must be started again here. An absence
// of exactly kLongAbsence already refreshes, while the last refresh must be older than
// kAutoRefreshInterval, not equal to it. Otherwise a full new countdown begins.
void RecommendViewController::applicationWillEnterForeground() {
    double current = now();
    if (current - moments().enterBackground >= kLongAbsence || current - moments().lastRefresh > kAutoRefreshInterval)
        refreshLoading();
    else
        restartTimer();
}

}  // namespace tavo
