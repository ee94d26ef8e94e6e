/*
 * Fills four counters from three sources: the cached numbers in UserCenterFreshManager, the site's
 * answers and the upload queue. Each request carries a "protocol" name in its user-info, and
 * protocolFinishWithResult() uses that name to choose the cache entry and label to update. The
 * subscription count also goes to the delegate, which picks the screen's content from it.
 * initDataWithViewController() has to run before any ask, since the asks return at once while
 * there is no request object.
 */
#include "app/discovery/usercentre/UserCenterSectionView.h"

#include <string>

#include "app/discovery/counters/UserCenterFreshManager.h"
#include "app/discovery/usercentre/UserCenterTexts.h"
#include "app/transfer/upload/UploadManager.h"
#include "platform/foundation/Text.h"

namespace tavo {

using namespace platform;

namespace {

// Four items of 80 points span 320 points, whatever width the frame has.
constexpr double kItemWidth = 80;
constexpr double kLineHeight = 0.5;
constexpr double kBadgeSize = 8;
// Enough to count every favourite and every published video in one answer.
constexpr const char* kAllFavourites = "65536";
constexpr const char* kAllOwnItems = "1000";

std::string decimal(std::int64_t number) { return std::to_string(number); }

// "num" as the site sent it; a count the answer left out shows as none.
std::string numText(const Value& num) { return num.isText() || num.isNumber() ? num.stringValue() : "0"; }

}  // namespace

std::shared_ptr<UserCenterSectionView> UserCenterSectionView::sectionViewWithFrame(const Rect& frame) {
    auto view = make<UserCenterSectionView>();
    view->setFrame(frame);
    view->setBackgroundColor(Color::whiteColor());
    const char* captions[] = {usercenter::kSubscriptionCaption, usercenter::kMyVideoCaption,
                              usercenter::kUnpublishedCaption, usercenter::kFavCaption};
    // The tag indexes the captions and the members alike, so both arrays must keep the order of
    // the Item enum; swapping entries in one alone would put a caption over another item's number.
    std::shared_ptr<UserCenterClickView>* items[] = {&view->subscriptionButton_, &view->myVideoButton_,
                                                     &view->unpublishedButton_, &view->favButton_};
    for (int tag = kSubscriptionItem; tag <= kFavItem; ++tag) {
        *items[tag] =
            UserCenterClickView::clickViewWithFrame({tag * kItemWidth, 0, kItemWidth, kHeight - 1}, captions[tag], tag);
        view->addSubview(*items[tag]);
    }
    // The badge starts at x = 80 * 2 - 22 = 138, inside the published-videos item, which covers 80
    // to 160. It is added after the items so that it draws over them.
    view->failedStatusImage_ = make<ImageView>(Rect{kItemWidth * 2 - 22, 16, kBadgeSize, kBadgeSize});
    view->failedStatusImage_->setBackgroundColor(Color::hex(0xf23c3c));
    view->failedStatusImage_->setCornerRadius(kBadgeSize / 2);
    view->failedStatusImage_->setHidden(true);
    view->addSubview(view->failedStatusImage_);
    // The line begins 1 point high at y = 87, right below the 87-point items; freshUI() later
    // thins it to kLineHeight.
    view->lineImage_ = make<ImageView>(Rect{0, kHeight - 1, frame.width(), 1});
    view->lineImage_->setBackgroundColor(Color::hex(0xd8d8d8));
    view->addSubview(view->lineImage_);
    return view;
}

UserCenterSectionView::~UserCenterSectionView() {
    if (protocolTools_) protocolTools_->cancelAllProtocolRequest();
}

void UserCenterSectionView::setItemAction(const std::function<void(Control&)>& action) {
    for (const auto& item : {subscriptionButton_, myVideoButton_, unpublishedButton_, favButton_})
        item->addTarget(this, action, ControlEventTouchUpInside);
}

// The view registers itself weakly as the receiver of the answers and keeps the controller weakly
// too. The controller owns this view, so a strong pointer back would keep both alive.
void UserCenterSectionView::initDataWithViewController(
    const std::shared_ptr<UserCenterSectionViewDelegate>& controller) {
    protocolTools_ = ProtocolTools::sharedProtocolTools();
    protocolTools_->setDelegate(weakFromThis<UserCenterSectionView>());
    delegate_ = controller;
}

// Made on the first call, so the manager is reached through here and not through the member, which
// may still be null.
const std::shared_ptr<VQUserCenterErrorrStateManager>& UserCenterSectionView::stateManager() {
    if (!stateManager_) stateManager_ = make<VQUserCenterErrorrStateManager>();
    return stateManager_;
}

void UserCenterSectionView::showUnpublishedNumber() {
    const auto count = UploadManager::sharedUploadManager()->getUnfinishedUploadVideoNumber();
    unpublishedButton_->numberLabel()->setText(decimal(static_cast<std::int64_t>(count)));
}

// Also the first step of a signed-in refresh: the controller calls it before freshLoginUI(), which
// then writes the cached counts over the zeros.
void UserCenterSectionView::freshUI() {
    auto line = lineImage_->frame();
    lineImage_->setFrame({line.x(), line.y(), line.width(), kLineHeight});
    for (const auto& item : {myVideoButton_, favButton_, subscriptionButton_}) item->numberLabel()->setText("0");
    for (const auto& item : {subscriptionButton_, myVideoButton_, unpublishedButton_, favButton_})
        item->selectImageView()->setHidden(true);
    showUnpublishedNumber();
    failedStatusImage_->setHidden(true);
}

// The favourites show the cached count and are asked again each time. The published count is shown
// from the cache only after an answer has come to this view; until then the label keeps what it
// had and the site is asked. The subscription count is only read here, its request being left to
// getData().
void UserCenterSectionView::freshLoginUI() {
    auto counts = UserCenterFreshManager::sharedInstance();
    showUnpublishedNumber();
    favButton_->numberLabel()->setText(decimal(counts->userCenterFavNumber()));
    getFavData();
    if (isPublishFinish_)
        myVideoButton_->numberLabel()->setText(decimal(counts->userCenterPublishNumber()));
    else
        getMyVideoData();
    subscriptionButton_->numberLabel()->setText(decimal(counts->userCenterSubTagNumber()));
}

void UserCenterSectionView::getData() {
    showUnpublishedNumber();
    getSubscriptionTagsData();
    getFavData();
    getMyVideoData();
}

void UserCenterSectionView::getSubscriptionTagsData() {
    if (!protocolTools_) return;
    protocolTools_->getSubscribeTagsWithStart("0", "1000", {{"protocol", usercenter::kSubscribeTagsProtocol}}, 0);
}

// The answer is counted by the length of its list, so the requested size has to cover the whole
// collection or the number would come out too low.
void UserCenterSectionView::getFavData() {
    if (!protocolTools_) return;
    protocolTools_->getCollectVideosWithStart("0", kAllFavourites, {{"protocol", usercenter::kCollectVideosProtocol}},
                                              0);
}

void UserCenterSectionView::getMyVideoData() {
    if (!protocolTools_) return;
    protocolTools_->getUserVideosWithStart("0", kAllOwnItems, {{"protocol", usercenter::kUserVideosProtocol}}, 0);
}

// Takes the "data" of the published-videos answer, and the badge shows only if the state manager
// finds an error state in it.
void UserCenterSectionView::sendDataToErrorStateManager(const Value& data) {
    failedStatusImage_->setHidden(true);
    failedStatusImage_->setHidden(!stateManager()->hasErrorState(data));
}

// Answers are told apart by the request name alone. A name that matches none of the three changes
// nothing.
void UserCenterSectionView::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    const std::string protocol = userInfo.get("protocol").stringValue();
    auto counts = UserCenterFreshManager::sharedInstance();
    if (protocol == usercenter::kSubscribeTagsProtocol) {
        auto delegate = delegate_.lock();
        // Without a delegate that takes the count, the answer is neither cached nor shown, and the
        // change flag stays as it was.
        if (!delegate || !delegate->respondsToSubscritionNumber()) return;
        const std::int64_t number = result.get("num").integerValue();
        counts->setUserCenterSubTagNumber(number);
        counts->setSubTagIsChange(false);
        subscriptionButton_->numberLabel()->setText(numText(result.get("num")));
        // The delegate gets an outcome and not the count: 12 tags are reported as 1, no tags as 0.
        // The cache and the label are already up to date when it is called, as the delegate may
        // switch the screen's content at once.
        delegate->notificationVCSubscritionNumber(number != 0 ? 1 : 0);
    } else if (protocol == usercenter::kCollectVideosProtocol) {
        const Value& data = result.get("data");
        // An absent or null list keeps the last count. Any other value that is no array counts as
        // 0.
        if (data.isNilOrNull()) return;
        // The count of the list itself: the answer's total may lag behind a delete.
        const auto number = static_cast<std::int64_t>(data.isArray() ? data.array().size() : 0);
        counts->setUserCenterFavNumber(number);
        favButton_->numberLabel()->setText(decimal(number));
    } else if (protocol == usercenter::kUserVideosProtocol) {
        counts->setUserCenterPublishNumber(result.get("num").integerValue());
        // From now on freshLoginUI() shows the cached published count in place of asking for it.
        isPublishFinish_ = true;
        myVideoButton_->numberLabel()->setText(numText(result.get("num")));
        sendDataToErrorStateManager(result.get("data"));
    }
}

// A failed subscription count is reported as 2, since the content under the counters depends on
// it. Other failures leave their labels and cached numbers untouched.
void UserCenterSectionView::protocolErrorWithResult(const Value&, const Dictionary& userInfo) {
    if (userInfo.get("protocol").stringValue() != usercenter::kSubscribeTagsProtocol) return;
    if (auto delegate = delegate_.lock(); delegate && delegate->respondsToSubscritionNumber())
        delegate->notificationVCSubscritionNumber(2);
}

}  // namespace tavo
