/*
 * Runs the nearby page: it sends two kinds of request, one for a page of videos and one to locate,
 * and turns the answers into rows, region text, or a failure or unknown-region panel. Each request
 * carries its protocol name in userInfo, video requests also their start offset, and the callbacks
 * read these to tell which request was answered. A start of 0 is a refresh, any other a load-more.
 * lastLocation_ links the two kinds: a locate that finds a region other than the last one shown
 * reloads the list.
 */
#include "app/discovery/nearby/VQNearByThingsViewController.h"

#include "app/discovery/cloud/CloudKeys.h"
#include "app/discovery/nearby/NearByContentView.h"
#include "app/discovery/nearby/NearByFirstInTipView.h"
#include "app/discovery/nearby/NearByLocationView.h"
#include "app/discovery/nearby/NearByUnknowRegionView.h"
#include "app/kit/AppContext.h"
#include "app/kit/ControlsUtil.h"
#include "app/kit/LoadingViewUtil.h"
#include "app/kit/ShellKeys.h"
#include "app/kit/VQErrorView.h"
#include "app/kit/VQLoadingFailView.h"
#include "app/recording/camera/VQCameraViewController.h"
#include "app/services/ProtocolTools.h"
#include "app/services/RecordValue.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/CapturePermissions.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

namespace {

const Color kNearbyTitleGrey = Color::rgb255(92, 92, 92);
constexpr double kNearbyTallScreen = 568;
// Stored under kFirstEnterKey once the page has been shown; whatever else is read there counts as
// a first visit.
constexpr const char* kNearbySeenFlag = "no";

void toastNearbyNoNetwork() { Tools::showToastInWindow(Bundle::main()->localizedString(keys::kNoNetworkKey)); }

// Whether the medium may be used: a refused one gets the dialog; one not asked yet is
// asked, and the answer is not awaited (the camera screen follows the permission itself).
bool nearbyAccessAllowed(CaptureMedium medium, const char* refusedMessage) {
    auto permissions = CapturePermissions::sharedInstance();
    auto status = permissions->status(medium);
    if (status == CaptureAuthorization::Denied || status == CaptureAuthorization::Restricted) {
        auto alert = make<AlertView>(shell::kNoticeTitle, refusedMessage);
        alert->setCancelButtonTitle(shell::kGotItTitle);
        alert->show();
        return false;
    }
    if (status == CaptureAuthorization::NotDetermined) permissions->requestAccess(medium, [](bool) {});
    return true;
}

}  // namespace

std::shared_ptr<VQNearByThingsViewController> VQNearByThingsViewController::initWithUserCenterLocate(
    const std::string& text) {
    return make<VQNearByThingsViewController>(text);
}

VQNearByThingsViewController::~VQNearByThingsViewController() {
    // protocolTools_ is set in viewDidLoad(), so it is null if the view never loaded.
    if (protocolTools_) protocolTools_->cancelAllProtocolRequest();
}

// Gives no region for a value without text, an empty text or the site's own name for an unknown
// place, so callers have one failure case to test.
std::optional<std::string> VQNearByThingsViewController::regionOf(const Value& location) {
    MaybeText name = stringWithObject(location);
    if (!name || name->empty() || *name == cloud::kSiteUnknownRegion) return std::nullopt;
    return name;
}

void VQNearByThingsViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Color::whiteColor());
    // A screen of exactly 568 points counts as tall.
    viewHeight_ = Screen::bounds().height() >= kNearbyTallScreen ? kTallViewHeight : kShortViewHeight;
    double d = Tools::deltas();
    protocolTools_ = ProtocolTools::sharedProtocolTools();
    // The delegate, the list and the bar must all be in place before the refresh at the end of
    // this method, which relies on each of them.
    protocolTools_->setDelegate(weakFromThis<VQNearByThingsViewController>());
    initNavBar();
    contentView_ = NearByContentView::initWithFrame(
        {0, d + CustomNavigationBar::kHeight, 320, viewHeight_ - CustomNavigationBar::kHeight});
    contentView_->setSuperViewController(sharedFromThis<VQNearByThingsViewController>());
    view()->addSubview(contentView_);
    locationView_ = NearByLocationView::initWithFrame(
        {0, viewHeight_ + d - NearByLocationView::kHeight, 320, NearByLocationView::kHeight});
    locationView_->setDelegate(weakFromThis<VQNearByThingsViewController>());
    view()->addSubview(locationView_);
    // Only a first text for the label: lastLocation_ is left alone, so this does not count as a
    // region whose videos are loaded.
    if (!userCenterLocateText_.empty()) locationView_->setLocatedLabelText(userCenterLocateText_);
    failViewShown_ = false;
    refreshDataWithFirstIn(true);
}

void VQNearByThingsViewController::initNavBar() {
    // The handlers hold the page weakly, since the page owns the bar and the bar its buttons; a
    // strong hold would keep the page alive.
    std::weak_ptr<VQNearByThingsViewController> weak = weakFromThis<VQNearByThingsViewController>();
    navBar_ = CustomNavigationBar::initWithFrame({0, Tools::deltas(), 320, CustomNavigationBar::kHeight});
    navBar_->setBackgroundView(make<ImageView>(imageNamed("actionbar_bg")));
    navBar_->setLeftBtn(ControlsUtil::buttonWithFrame({0, 0, 40, 44}, imageNamed("actionbar_ic_back_normal"),
                                                      imageNamed("actionbar_ic_back_pressed.png"), this,
                                                      [weak](Control&) {
                                                          if (auto page = weak.lock()) page->leftButtonAction();
                                                      }));
    navBar_->setRightBtn(ControlsUtil::buttonWithFrame({280, 0, 40, 44}, imageNamed("closestory_btn_shooting_normal"),
                                                       imageNamed("closestory_btn_shooting_press"), this,
                                                       [weak](Control&) {
                                                           if (auto page = weak.lock()) page->rightButtonAction();
                                                       }));
    auto title = ControlsUtil::labelWithFrame({0, 0, 80, 42}, cloud::kNearbyTitle, kNearbyTitleGrey,
                                              Font::systemFont(20), Color::clear());
    title->setTextAlignment(TextAlignment::Center);
    navBar_->setTitleView(title);
    view()->addSubview(navBar_);
}

void VQNearByThingsViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    if (Tools::isSystemVersionAtLeast7() && !statusBarBG_) {
        statusBarBG_ = make<View>(Rect{0, 0, 320, 20});
        statusBarBG_->setBackgroundColor(Color::whiteColor());
        view()->addSubview(statusBarBG_);
    }
    // The flag is written in viewDidAppear(), after this check, so the tip can stay through the
    // first visit and goes when the page next appears. The tag lookup prevents a second tip.
    if (StorageTools::valueForKey(cloud::kFirstEnterKey).stringValue() == kNearbySeenFlag) {
        if (auto tip = view()->viewWithTag(NearByFirstInTipView::kTag)) tip->removeFromSuperview();
    } else if (!view()->viewWithTag(NearByFirstInTipView::kTag)) {
        view()->addSubview(NearByFirstInTipView::initWithFrame({218, Tools::deltas() + 33, 95, 27}));
    }
}

void VQNearByThingsViewController::viewDidAppear(bool animated) {
    VQBaseViewController::viewDidAppear(animated);
    if (StorageTools::valueForKey(cloud::kFirstEnterKey).stringValue() != kNearbySeenFlag)
        StorageTools::saveValueWithKey(cloud::kFirstEnterKey, Value(kNearbySeenFlag));
}

void VQNearByThingsViewController::leftButtonAction() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Loads the list from the start. On the first load a loading view covers the page; later the
// list's own header shows the progress.
void VQNearByThingsViewController::refreshDataWithFirstIn(bool firstIn) {
    if (!Tools::isNetworkAvailable()) {
        showNoNetwork();
        // A pull has already set the list's refresh flag, and no reply will come to clear it.
        contentView_->refreshDataComplete();
        return;
    }
    // An earlier list may have reached its end; the new one starts with more to ask for.
    hasMore_ = true;
    contentView_->updateFooterViewState(true);
    if (firstIn) {
        firstLoad_ = true;
        LoadingViewUtil::showLoadingViewForView(*view(), std::string(shell::kLoadingContent));
    } else {
        contentView_->showRefreshHeaderView();
    }
    locationView_->locateStartAndStartAnimation();
    currentPage_ = 1;
    requestFrom(0);
}

void VQNearByThingsViewController::loadMoreData() {
    if (!Tools::isNetworkAvailable()) {
        showNoNetwork();
        contentView_->loadMoreDataComplete();
        return;
    }
    if (!hasMore_) {
        contentView_->loadMoreDataCompleteResultNoMoreVideos();
        return;
    }
    // Pages are counted from 1, so the count times the page size is the next offset: if the page
    // size were 20, two loaded pages would give 40. The count grows only when a page with videos
    // lands, so a failed page is asked for again at the same start.
    requestFrom(currentPage_ * cloud::kPageSize);
    locationView_->locateStartAndStartAnimation();
}

void VQNearByThingsViewController::showNoNetwork() {
    toastNearbyNoNetwork();
    showLoadingFailView();
    emptyList();
}

void VQNearByThingsViewController::requestFrom(std::int32_t start) {
    // A refresh supersedes the later page on its way.
    awaitedMoreStart_ = start == 0 ? -1 : start;
    protocolTools_->getCurrentLocationVideosWithStart(
        start, cloud::kPageSize, Dictionary{{"protocol", cloud::kLocationVideosProtocol}, {"start", start}});
}

void VQNearByThingsViewController::requestGetLocation() {
    protocolTools_->getCurrentLocationWithUserInfo(Dictionary{{"protocol", cloud::kLocationProtocol}});
}

// Called by the location bar once its delay is over. The fail view and the unknown-region panel go
// first; the answer decides whether either returns.
void VQNearByThingsViewController::startLocation() {
    disMissLoadingFailView();
    if (unKnowRegionView_) unKnowRegionView_->removeFromSuperview();
    requestGetLocation();
}

// Records the text as lastLocation_ even when it is a failure text. The next locate to succeed
// then differs from it and reloads the list, although the place may be the same as before the
// failure.
void VQNearByThingsViewController::showRegion(const std::string& text) {
    lastLocation_ = text;
    locationView_->setLocatedLabelText(text);
}

void VQNearByThingsViewController::stopSpinning() { locationView_->locateCompleteAndStopAnimation(); }

void VQNearByThingsViewController::emptyList() {
    contentView_->dataArray().clear();
    contentView_->reloadData();
}

void VQNearByThingsViewController::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    const std::string protocol = userInfo.get("protocol").stringValue();
    std::int64_t start = userInfo.get("start").integerValue();
    // Tested before anything else changes, so that a late page cannot end the spin or the loading
    // view of a newer request.
    if (dropsOvertakenPage(protocol, start)) return;
    if (firstLoad_) {
        LoadingViewUtil::dismissLoadingViewForView(*view());
        contentView_->updateHeaderViewState(false);
        firstLoad_ = false;
    }
    // Has to come before the dispatch: locationAnswered() may start a refresh, which sets the
    // button spinning again.
    stopSpinning();
    if (protocol == cloud::kLocationProtocol)
        locationAnswered(result);
    else if (protocol == cloud::kLocationVideosProtocol)
        videosAnswered(result, start);
}

// Tells whether a load-more reply is out of date. After a refresh awaitedMoreStart_ is -1, so a
// reply with start 20 is dropped; it is also dropped when 40 is awaited. Refresh and locate
// replies always pass.
bool VQNearByThingsViewController::dropsOvertakenPage(const std::string& protocol, std::int64_t start) {
    if (protocol != cloud::kLocationVideosProtocol || start == 0 || start == awaitedMoreStart_) return false;
    // The list's load-more still ends with it, or its footer would stay busy for good and
    // no later pull could ask again; a newer load-more awaited keeps its own load running.
    if (awaitedMoreStart_ < 0) contentView_->loadMoreDataComplete();
    return true;
}

void VQNearByThingsViewController::locationAnswered(const Dictionary& result) {
    const Value& data = result.get("data");
    // An answer without data is a failed locate; the rows stay as they are.
    if (!data.isDictionary() || data.dictionary().empty()) {
        showRegion(cloud::kLocateFailed);
        return;
    }
    auto region = regionOf(data["location"]);
    if (!region) {
        goToUnknownRegion();
        return;
    }
    locationView_->setLocatedLabelText(*region);
    if (*region == lastLocation_) return;
    lastLocation_ = *region;
    disMissLoadingFailView();
    refreshDataWithFirstIn(false);
}

void VQNearByThingsViewController::videosAnswered(const Dictionary& result, std::int64_t start) {
    // The awaited page has landed. A refresh reply leaves the field alone, as a load-more may have
    // been sent after that refresh.
    if (start != 0) awaitedMoreStart_ = -1;
    auto region = regionOf(result.get("config")["location"]);
    if (!region) {
        // Either kind of load may have led here, and the list is about to be emptied, so both are
        // ended.
        contentView_->refreshDataComplete();
        contentView_->loadMoreDataComplete();
        goToUnknownRegion();
        return;
    }
    contentView_->updateHeaderViewState(false);
    showRegion(*region);
    // Only a list holds videos: any other "data" leaves the list as it is.
    std::optional<Videos> videos = Video::videosWithDictionary(result.get("data"));
    if (start == 0) {
        // Runs whatever the reply holds, or the header would stay busy.
        contentView_->refreshDataComplete();
        finishRefreshData(videos);
    } else {
        finishLoadMoreData(videos);
    }
}

void VQNearByThingsViewController::goToUnknownRegion() {
    showRegion(cloud::kUnknownRegion);
    addUnknowRegionView();
}

void VQNearByThingsViewController::addUnknowRegionView() {
    emptyList();
    // The panel fills the space between the navigation bar and the location bar. It is made once
    // and reused. It is added above the other views, so the bar and the tip are raised afterwards.
    double top = Tools::deltas() + CustomNavigationBar::kHeight;
    if (!unKnowRegionView_)
        unKnowRegionView_ = NearByUnknowRegionView::initWithFrame({0, top, 320, locationView_->frame().y() - top});
    view()->addSubview(unKnowRegionView_);
    view()->bringSubviewToFront(locationView_.get());
    // The tip points at the camera button, which the panel suggests too.
    if (auto tip = view()->viewWithTag(NearByFirstInTipView::kTag)) view()->bringSubviewToFront(tip.get());
}

void VQNearByThingsViewController::finishRefreshData(const std::optional<Videos>& videos) {
    // A reply without a list is not the same as an empty region: the old rows stay and no error
    // view appears.
    if (!videos) return;
    auto& list = contentView_->dataArray();
    list.clear();
    if (videos->empty()) {
        contentView_->reloadData();
        VQErrorView::showForView(*contentView_, cloud::kNoVideos, {});
        return;
    }
    // Videos of a region found again take the place of an earlier "nothing here".
    VQErrorView::dismissForView(*contentView_);
    list.insert(list.end(), videos->begin(), videos->end());
    contentView_->reloadData();
}

void VQNearByThingsViewController::finishLoadMoreData(const std::optional<Videos>& videos) {
    if (!videos) {
        // Nothing to add, but the pull is over: the footer can be pulled again.
        contentView_->loadMoreDataComplete();
        return;
    }
    // An empty page marks the end: hasMore_ stays false until a refresh sets it again.
    if (videos->empty()) {
        Tools::showToast(cloud::kNoMoreContent, view());
        hasMore_ = false;
        contentView_->updateFooterViewState(false);
        contentView_->loadMoreDataCompleteResultNoMoreVideos();
        return;
    }
    contentView_->loadMoreDataComplete();
    hasMore_ = true;
    contentView_->updateFooterViewState(true);
    ++currentPage_;
    auto& list = contentView_->dataArray();
    list.insert(list.end(), videos->begin(), videos->end());
    contentView_->reloadData();
}

void VQNearByThingsViewController::protocolErrorWithResult(const Value&, const Dictionary& userInfo) {
    const std::string protocol = userInfo.get("protocol").stringValue();
    std::int64_t start = userInfo.get("start").integerValue();
    if (dropsOvertakenPage(protocol, start)) return;
    // firstLoad_ stays set after a failure, unlike after a successful reply, so a retry shows the
    // full loading view again.
    if (firstLoad_) {
        LoadingViewUtil::dismissLoadingViewForView(*view());
        contentView_->updateHeaderViewState(false);
    }
    stopSpinning();
    if (protocol == cloud::kLocationProtocol) {
        showLoadingFailView();
        return;
    }
    if (protocol != cloud::kLocationVideosProtocol) return;
    if (start == 0) {
        // A failed refresh leaves nothing to show, while a failed load-more keeps the rows and
        // only reports the failure.
        emptyList();
        showLoadingFailView();
    } else {
        awaitedMoreStart_ = -1;
        showRegion(cloud::kLocateFailed);
        Tools::showToast(shell::kLoadFailedRetry, view());
    }
    // Either load may have been running; both are ended so that the list can be pulled again.
    contentView_->refreshDataComplete();
    contentView_->loadMoreDataComplete();
}

void VQNearByThingsViewController::showLoadingFailView() {
    // Failures can follow one another, and the flag keeps a second fail view from being put over
    // the first. The region text is set each time.
    if (!failViewShown_) {
        failViewShown_ = true;
        VQLoadingFailView::showForView(*contentView_, [weak = weakFromThis<VQNearByThingsViewController>()](Control&) {
            if (auto page = weak.lock()) page->loadingFailAndNeedReloadView();
        });
    }
    showRegion(cloud::kLocateFailed);
    // Until a first load has succeeded the header is hidden along with the failure; a successful
    // reply shows it again.
    if (firstLoad_) contentView_->updateHeaderViewState(true);
}

void VQNearByThingsViewController::loadingFailAndNeedReloadView() {
    if (!Tools::isNetworkAvailable()) {
        toastNearbyNoNetwork();
        return;
    }
    disMissLoadingFailView();
    refreshDataWithFirstIn(firstLoad_);
}

void VQNearByThingsViewController::disMissLoadingFailView() {
    failViewShown_ = false;
    VQLoadingFailView::dismissForView(*contentView_);
}

// The microphone is checked only if the camera is not refused, so at most one dialog appears. A
// medium not asked yet does not hold the camera screen back. Without a root navigation controller
// nothing opens.
void VQNearByThingsViewController::rightButtonAction() {
    if (Tools::isSystemVersionAtLeast7() &&
        (!nearbyAccessAllowed(CaptureMedium::Camera, shell::kCameraRefused) ||
         !nearbyAccessAllowed(CaptureMedium::Microphone, shell::kMicrophoneRefused)))
        return;
    auto app = AppContext::shared();
    auto root = app ? app->rootNavigationController() : nullptr;
    if (root) app->presentOnStack(make<VQCameraViewController>(), root);
}

}  // namespace tavo
