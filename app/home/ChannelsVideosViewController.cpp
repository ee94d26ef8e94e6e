/*
 * Shows one channel's videos and pages through them. doInit fills the list from the stored first
 * page and then refreshes it; refreshing and loading more both go through requestFrom, which tags
 * each request with its start, switch position and serial. Outcomes come back through the two
 * delegate methods, pass acceptAnswer, and then either change the list held by the data source or
 * end in failedAt. The page counter, the end flag and the awaited serials describe that list, so
 * switchPre resets them with it before it runs doInit again.
 */
#include "app/home/ChannelsVideosViewController.h"

#include "app/home/ChannelsVideosDataSource.h"
#include "app/home/HomeKeys.h"
#include "app/kit/ControlsUtil.h"
#include "app/kit/LoadingViewUtil.h"
#include "app/kit/ShellKeys.h"
#include "app/kit/VQErrorView.h"
#include "app/kit/VQLoadingFailView.h"
#include "app/services/CacheTools.h"
#include "app/services/Channel.h"
#include "app/services/NetworkTools.h"
#include "app/services/ProtocolTools.h"
#include "app/services/RequestCatalogue.h"
#include "app/services/SignedInUser.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {

constexpr double kFailureToastOffset = -17;
const Color kTitleGrey = Color::rgb255(92, 92, 92);

}  // namespace

ChannelsVideosViewController::~ChannelsVideosViewController() {
    // The tools are null if the view never loaded, since viewDidLoad sets them.
    if (protocolTools_) protocolTools_->cancelAllProtocolRequest();
}

// Wraps a method as a control action. The weak pointer keeps a button or card that holds the
// action from keeping the screen alive, and a tap after the screen has gone does nothing.
Control::Action ChannelsVideosViewController::action(void (ChannelsVideosViewController::*method)()) {
    std::weak_ptr<ChannelsVideosViewController> weak = weakFromThis<ChannelsVideosViewController>();
    return [weak, method](Control&) {
        if (auto screen = weak.lock()) (screen.get()->*method)();
    };
}

void ChannelsVideosViewController::setChannel(std::shared_ptr<Channel> channel) {
    channel_ = std::move(channel);
    // This may run before viewDidLoad, which makes a source only if there is none yet and so keeps
    // this one.
    if (!source_) source_ = ChannelsVideosDataSource::init();
    // A single channel rather than an array puts the source in its single-channel form, where
    // dataArray is one flat list.
    source_->setChannelInfo(Value(channel_));
}

std::size_t ChannelsVideosViewController::videoCount() const { return source_ ? source_->dataArray().size() : 0; }

void ChannelsVideosViewController::viewDidLoad() {
    TabSubBaseViewController::viewDidLoad();
    auto& root = view();
    root->setClipsToBounds(true);
    Rect screen = Screen::bounds();
    root->setFrame({0, 0, screen.width(), screen.height() - 68});
    tableView()->setFrame({0, 50, screen.width(), screen.height() - 68});

    protocolTools_ = ProtocolTools::sharedProtocolTools();
    protocolTools_->setDelegate(weakFromThis<ChannelsVideosViewController>());
    if (!source_) source_ = ChannelsVideosDataSource::init();
    tableView()->setDataSource(source_);

    // doInit has to come last: it reads the source and isPre_, and may send a request through the
    // protocol tools at once.
    isPre_ = "n";
    initSelectionForMovie();
    doInit();
}

void ChannelsVideosViewController::initSelectionForMovie() {
    if (!channel_ || !channel_->hasId(home::kMovieChannelId)) return;
    auto& root = view();
    selectionForMovieView_ = make<View>(Rect{0, 0, root->frame().width(), kMovieStripHeight});
    selectionForMovieView_->setBackgroundColor(Color::whiteColor());
    std::weak_ptr<ChannelsVideosViewController> weak = weakFromThis<ChannelsVideosViewController>();
    auto switchAction = [weak](Control& sender) {
        if (auto screen = weak.lock()) screen->switchPre(sender);
    };
    struct Choice {
        const char* title;
        double x;
        int tag;
    };
    for (Choice choice :
         {Choice{home::kFeatureFilms, 61, kFeatureFilmsTag}, Choice{home::kTrailers, 165, kTrailersTag}}) {
        auto button = ControlsUtil::buttonWithFrame({choice.x, 12, 95, 25}, choice.title, Font::boldSystemFont(12),
                                                    kTitleGrey, imageNamed(home::kMovieSortNormal),
                                                    imageNamed(home::kMovieSortPressed), this, switchAction);
        button->setTag(choice.tag);
        // The button selected first must match the "n" that viewDidLoad puts in isPre_.
        button->setSelected(choice.tag == kFeatureFilmsTag);
        selectionForMovieView_->addSubview(button);
    }
    root->addSubview(selectionForMovieView_);
    Rect strip = selectionForMovieView_->frame();
    // The table gives up the strip's height: a root 500 points high leaves it 500 - 49 = 451.
    tableView()->setFrame({0, strip.height(), strip.width(), root->frame().height() - strip.height()});
}

void ChannelsVideosViewController::switchPre(Control& sender) {
    // A tap on the side already chosen would otherwise empty the list and load it again.
    if (sender.isSelected()) return;
    sender.setSelected(true);
    int otherTag = sender.tag() == kFeatureFilmsTag ? kTrailersTag : kFeatureFilmsTag;
    if (auto other = std::dynamic_pointer_cast<Control>(selectionForMovieView_->viewWithTag(otherTag)))
        other->setSelected(false);
    isPre_ = sender.tag() == kFeatureFilmsTag ? "n" : "y";

    auto& root = *view();
    // Overlays and the scroll lock may be left from the other side's load. Its answer will not
    // clear them, because acceptAnswer drops it before reaching that step.
    VQLoadingFailView::dismissForView(root);
    LoadingViewUtil::dismissLoadingViewForView(root);
    VQErrorView::dismissForView(root);
    tableView()->setScrollEnabled(true);

    emptyList();
    // Serials start at 1, so 0 awaits nothing. This matters when doInit sends no request for lack
    // of a network: after a switch there and back, an earlier answer would match isPre_ again.
    awaitedRefresh_ = 0;
    currentPage_ = 0;
    isEnd_ = false;
    totalCount_ = 0;
    // The header and footer may be waiting for answers that will now be dropped, so they are ended
    // here.
    finishRefreshData();
    finishLoadMoreData();
    // doInit reloads the table only when it finds a stored page, so the emptied list has to be
    // shown first.
    tableView()->reloadData();
    doInit();
}

std::optional<Dictionary> ChannelsVideosViewController::getCache() {
    Value cid = channel_ ? valueOfText(channel_->cid()) : Value();
    // The request is built just for its parameters, by which the stored answer is looked up.
    // Channel id, start 0, page size and isPre_ are the same values that requestFrom(0) passes.
    CatalogueRequest firstPage =
        RequestCatalogue(SignedInUser::current()).getChannelsVideosWithChannelID(cid, 0, kPageSize, Value(isPre_));
    return CacheTools::sharedCacheTools()->getResultFromProtocolPramas(firstPage.params);
}

void ChannelsVideosViewController::doInit() {
    // A stored answer gets the same test as a fresh one, so one with an error code adds no rows.
    if (auto cached = getCache(); cached && NetworkTools::isSuccessAnswer(Value(*cached))) {
        if (auto videos = Video::videosWithDictionary(cached->get("data"))) {
            // Rows are appended, which is why switchPre empties the list beforehand.
            for (auto& video : *videos) source_->dataArray().emplace_back(std::move(video));
        }
        totalCount_ = static_cast<std::int32_t>(cached->get("num").integerValue());
        tableView()->reloadData();
        // The stored page counts as loaded, so a load-more would start at 1 * 30 = 30.
        if (videoCount() > 0) currentPage_ = 1;
    }
    if (!Tools::isNetworkAvailableAndShowToast()) {
        // Stored rows stay on screen without a network; the card is for an empty list.
        if (videoCount() == 0)
            VQLoadingFailView::showForView(*view(), action(&ChannelsVideosViewController::touchRefreshData));
        return;
    }
    if (videoCount() > 0) {
        // Stored rows stay visible and scrollable while the header shows the refresh. The empty
        // case below uses an overlay instead and locks scrolling until acceptAnswer releases it.
        tableView()->setContentOffset({0, kHeaderLoadingOffset}, false);
        refreshView()->vqRefreshLoading(*tableView());
        refreshData();
    } else {
        LoadingViewUtil::showLoadingViewForView(*view(), std::string(shell::kLoadingContent));
        refreshData();
        tableView()->setScrollEnabled(false);
    }
}

// Sends one page request and makes it the awaited one of its kind. A start of 0 means a refresh;
// anything else is a load-more, tracked apart so that the two do not replace each other.
void ChannelsVideosViewController::requestFrom(std::int32_t start) {
    std::int64_t serial = ++requestSerial_;
    (start == 0 ? awaitedRefresh_ : awaitedLoadMore_) = serial;
    Dictionary userInfo{
        {"protocol", home::kChannelVideosProtocol}, {"start", start}, {"isPre", isPre_}, {"serial", serial}};
    // Only the first page is stored, as it is the only one getCache looks up.
    protocolTools_->getChannelsVideosWithChannelID(
        channel_ ? valueOfText(channel_->cid()) : Value(), start, kPageSize, Value(isPre_), userInfo,
        start == 0 ? ProtocolTools::kNetworkAndStore : ProtocolTools::kNetworkNoStore);
}

void ChannelsVideosViewController::refreshData() {
    TabSubBaseViewController::refreshData();
    // Without a network no answer will come to end the header, so it is ended at once.
    if (Tools::isNetworkAvailableAndShowToast())
        requestFrom(0);
    else
        finishRefreshData();
}

void ChannelsVideosViewController::loadMoreData() {
    TabSubBaseViewController::loadMoreData();
    // currentPage_ counts the pages loaded, which makes it the index of the next one: after two
    // pages the start is 2 * 30 = 60.
    if (Tools::isNetworkAvailableAndShowToast())
        requestFrom(currentPage_ * kPageSize);
    else
        finishLoadMoreData();
}

void ChannelsVideosViewController::touchRefreshData() {
    // Returning before the card is dismissed leaves it up for another try.
    if (!Tools::isNetworkAvailableAndShowToast()) return;
    VQLoadingFailView::dismissForView(*view());
    LoadingViewUtil::showLoadingViewForView(*view(), std::string(shell::kLoadingContent));
    refreshData();
    tableView()->setScrollEnabled(false);
}

void ChannelsVideosViewController::emptyList() {
    source_->dataArray().clear();
    // A page on its way followed the list that is gone.
    awaitedLoadMore_ = 0;
}

std::optional<std::int64_t> ChannelsVideosViewController::acceptAnswer(const Dictionary& userInfo) {
    if (userInfo.get("isPre").stringValue() != isPre_) return std::nullopt;
    std::int64_t start = userInfo.get("start").integerValue();
    std::int64_t serial = userInfo.get("serial").integerValue();
    // With refreshes 4 and 5 both sent, awaitedRefresh_ is 5, so answer 4 is dropped and 5 lands.
    // The serial is then set back to 0, so no answer lands twice.
    if (start == 0 && serial != awaitedRefresh_) return std::nullopt;
    if (start != 0 && serial != awaitedLoadMore_) return std::nullopt;
    (start == 0 ? awaitedRefresh_ : awaitedLoadMore_) = 0;
    // Only an accepted answer gets here, so a dropped one cannot take away the overlay of a newer
    // request.
    LoadingViewUtil::dismissLoadingViewForView(*view());
    tableView()->setScrollEnabled(true);
    return start;
}

void ChannelsVideosViewController::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    auto accepted = acceptAnswer(userInfo);
    if (!accepted) return;
    std::int64_t start = *accepted;
    // An answer with an error code is a failure, not an empty channel.
    if (!NetworkTools::isSuccessAnswer(Value(result))) {
        failedAt(start, NetworkTools::serverMessage(Value(result)));
        return;
    }

    bool hasItems = false;
    {
        totalCount_ = static_cast<std::int32_t>(result.get("num").integerValue());
        if (start == 0) {
            // This has to be read before emptyList sets it to 0. The load-more still on its way
            // will be dropped when it arrives, so its footer is ended here.
            bool loadingMore = awaitedLoadMore_ != 0;
            // The old rows go only once a good answer is in hand; a failed refresh leaves them in
            // place.
            emptyList();
            if (loadingMore) finishLoadMoreData();
        }
        if (auto videos = Video::videosWithDictionary(result.get("data"))) {
            hasItems = !videos->empty();
            for (auto& video : *videos) source_->dataArray().emplace_back(std::move(video));
        }
    }
    if (start != 0)
        finishLoadMoreData();
    else
        finishRefreshData();

    if (hasItems) {
        // A refresh that brings rows allows loading more again, even after the end had been
        // reached.
        isEnd_ = false;
        // An empty list lay under the switch to centre its overlays; its first rows move
        // out from under it.
        if (selectionForMovieView_) setViewHeight(static_cast<float>(view()->frame().height()));
        if (start == 0) {
            // However many pages were loaded before, a refresh leaves just the first.
            currentPage_ = 1;
        } else {
            ++currentPage_;
            Point offset = tableView()->contentOffset();
            tableView()->setContentOffset({offset.x, offset.y + VQRefreshArrowView::kThreshold}, false);
        }
        return;
    }
    // An empty page is what marks the end: a channel of exactly 60 videos needs a third request,
    // from 60, to find out. The total then becomes the number of rows held.
    isEnd_ = true;
    totalCount_ = static_cast<std::int32_t>(videoCount());
    // Rows are left when a load-more came back empty. After an empty refresh there are none, since
    // emptyList has already run.
    if (videoCount() > 0)
        Tools::showToast(home::kNoMoreContent, view());
    else
        VQErrorView::showForView(*view(), home::kNoVideos, {});
}

void ChannelsVideosViewController::protocolErrorWithResult(const Value& failure, const Dictionary& userInfo) {
    auto accepted = acceptAnswer(userInfo);
    if (!accepted) return;
    failedAt(*accepted, NetworkTools::serverMessage(failure));
}

void ChannelsVideosViewController::failedAt(std::int64_t start, const std::optional<std::string>& message) {
    if (start != 0) {
        // currentPage_ has not moved, so the next load-more asks for the same start.
        finishLoadMoreData();
    } else {
        finishRefreshData();
        if (videoCount() == 0) showFailure();
    }
    Tools::showToastYOffset(message.value_or(shell::kLoadFailedRetry), view(), kFailureToastOffset);
}

void ChannelsVideosViewController::showFailure() {
    // acceptAnswer has just turned scrolling on. It goes off again under the card, until the
    // answer to a retry is accepted.
    tableView()->setScrollEnabled(false);
    VQLoadingFailView::showForView(*view(), action(&ChannelsVideosViewController::touchRefreshData));
    // The switch stays usable above the failure card.
    if (selectionForMovieView_) view()->bringSubviewToFront(selectionForMovieView_.get());
}

void ChannelsVideosViewController::setViewHeight(float height) {
    auto& root = view();
    // With a switch and rows, the table is laid out below the strip and the base class is not
    // called: a height of 480 leaves the table 431. Otherwise the base class sets the height and
    // the controls are centred.
    if (selectionForMovieView_ && videoCount() > 0) {
        Rect frame = root->frame();
        root->setFrame({frame.x(), frame.y(), frame.width(), height});
        Rect strip = selectionForMovieView_->frame();
        tableView()->setFrame({0, strip.height(), strip.width(), height - strip.height()});
        return;
    }
    TabSubBaseViewController::setViewHeight(height);
    Rect bounds = root->bounds();
    for (const auto& subview : root->subviews()) {
        // Only controls placed directly in the root are moved. The strip is a plain view, so it
        // and the buttons inside it stay put.
        if (std::dynamic_pointer_cast<Control>(subview)) subview->setCenter({bounds.midX(), bounds.midY()});
    }
}

std::shared_ptr<View> ChannelsVideosViewController::customNavigationBarTitleView() {
    auto button = make<Button>(Rect{0, 0, 150, 44});
    // Without a channel or a name the title is empty.
    button->setTitle(channel_ && channel_->cname() ? *channel_->cname() : std::string());
    button->setFont(Font::boldSystemFont(20));
    button->setTitleColor(kTitleGrey);
    button->addTarget(this, action(&ChannelsVideosViewController::titleBtnAction), ControlEventTouchUpInside);
    return button;
}

void ChannelsVideosViewController::titleBtnAction() { tableView()->setContentOffset({0, 0}, true); }

double ChannelsVideosViewController::heightForRowAtIndexPath(TableView& table, IndexPath path) {
    // The source also remembers the table during this call. If the height were worked out here
    // instead, videoOfTile would have no table and a tap would open nothing.
    return source_->heightForRowAtIndexPath(table, path);
}

}  // namespace tavo
