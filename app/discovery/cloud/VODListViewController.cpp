/*
 * Loads the signed-in user's play list page by page and hands a tapped video to the player. Each
 * appearance starts over through doInit; pulling down or reaching the end goes through refreshData
 * or loadMoreData, and requestFrom sends the request. The start offset travels with the request
 * and comes back with its answer, where it decides whether the answer still counts. Only then do
 * the two protocol methods touch the table, the total or the items.
 */
#include "app/discovery/cloud/VODListViewController.h"

#include <algorithm>

#include "app/discovery/cloud/CloudKeys.h"
#include "app/kit/AppContext.h"
#include "app/kit/LoadingViewUtil.h"
#include "app/kit/VQErrorView.h"
#include "app/kit/tiles/VideoCell.h"
#include "app/services/AccountTools.h"
#include "app/services/NetworkTools.h"
#include "app/services/ProtocolTools.h"
#include "app/services/Video.h"

namespace tavo {

using namespace platform;

// The client exists only once viewDidLoad has run, hence the check.
VODListViewController::~VODListViewController() {
    if (protocolTools_) protocolTools_->cancelAllProtocolRequest();
}

void VODListViewController::viewDidLoad() {
    CloudPageBase::viewDidLoad();
    protocolTools_ = ProtocolTools::sharedProtocolTools();
    protocolTools_->setDelegate(weakFromThis<VODListViewController>());
}

void VODListViewController::viewWillAppear(bool animated) {
    CloudPageBase::viewWillAppear(animated);
    doInit();
}

// The page is reset before the sign-in check, so a user who has signed out is not left with the
// earlier list. Signed out, no request is sent and the empty view is shown instead.
void VODListViewController::doInit() {
    resetPage();
    if (!AccountTools::isLogin()) {
        totalCount_ = 0;
        VQErrorView::showForView(*view(), cloud::kNoOnDemand, {});
        return;
    }
    loadFirstPageBehindOverlay();
}

void VODListViewController::requestFrom(std::int32_t start) {
    // The offset goes along as user info because both answer methods read it back to match the
    // answer to its request.
    protocolTools_->getPlayListWithStart(start, cloud::kPageSize, Dictionary{{"start", start}});
}

void VODListViewController::refreshData() {
    CloudPageBase::refreshData();
    requestFirstPage();
}

void VODListViewController::loadMoreData() {
    CloudPageBase::loadMoreData();
    requestNextPage();
}

void VODListViewController::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    std::int64_t start = userInfo.get("start").integerValue();
    // An answer whose start is not accepted must leave before the overlay is dismissed, since that
    // overlay may belong to another request.
    if (!acceptsStart(start)) return;
    LoadingViewUtil::dismissLoadingViewForView(*view());
    tableView()->setScrollEnabled(true);
    // An answer with an error code is a failure, not an empty list; one without any code is
    // an empty page.
    const Value answer(result);
    if (NetworkTools::isRefusedAnswer(answer)) {
        failedAt(start);
        return;
    }
    Videos page;
    if (NetworkTools::isSuccessAnswer(answer)) {
        if (auto videos = Video::videosWithDictionary(result.get("data"))) page = std::move(*videos);
        totalCount_ = static_cast<std::int32_t>(result.get("num").integerValue());
    }
    landPage(start, std::move(page), cloud::kNoOnDemand);
}

void VODListViewController::protocolErrorWithResult(const Value&, const Dictionary& userInfo) {
    std::int64_t start = userInfo.get("start").integerValue();
    if (!acceptsStart(start)) return;
    LoadingViewUtil::dismissLoadingViewForView(*view());
    tableView()->setScrollEnabled(true);
    failedAt(start);
}

void VODListViewController::selectedAtIndex(VideoCell& cell, std::uint32_t index) {
    auto video = videoOfTile(cell, index);
    auto app = AppContext::shared();
    if (!video || !app) return;
    // The search compares pointers, not video contents, so the tapped object itself is found: the
    // third tile's video gives position 2. The total passed on is the site's count, which can
    // exceed the items loaded so far.
    int position = static_cast<int>(std::find(items_.begin(), items_.end(), video) - items_.begin());
    app->playVideo(video, sharedFromThis<VODListViewController>(), position, AppContext::PlayList(items_), totalCount_,
                   kCloudListKind);
}

}  // namespace tavo
