#pragma once
// The user centre's four counters (subscriptions, published videos, unpublished videos,
// favourites) under the profile header, 88 points high, with the badge that marks a
// published video the site failed or removed. It asks the site for its own counts through
// its own API client and keeps the last ones in `UserCenterFreshManager`, so a visit shows
// them at once; the unpublished count comes from the upload queue. Main thread.

#include <memory>

#include "app/discovery/usercentre/UserCenterClickView.h"
#include "app/discovery/usercentre/UserCenterSectionViewDelegate.h"
#include "app/discovery/usercentre/VQUserCenterErrorrStateManager.h"
#include "app/services/ProtocolTools.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace tavo {

class UserCenterSectionView : public platform::View, public ProtocolToolsDelegate {
    TAVO_OBJECT(UserCenterSectionView, platform::View)
public:
    static constexpr double kHeight = 88;
    enum Item { kSubscriptionItem = 0, kMyVideoItem = 1, kUnpublishedItem = 2, kFavItem = 3 };

    static std::shared_ptr<UserCenterSectionView> sectionViewWithFrame(const platform::Rect& frame);
    ~UserCenterSectionView() override;

    void initDataWithViewController(const std::shared_ptr<UserCenterSectionViewDelegate>& controller);
    // `action` runs on a tap of any of the four items, given the item.
    void setItemAction(const std::function<void(platform::Control&)>& action);
    // Signed-out look: zeros but for the unpublished count, no badge.
    void freshUI();
    // Signed-in look from the cached counts; asks the favourites (and, until known, the
    // published) count.
    void freshLoginUI();
    void getData();
    void getSubscriptionTagsData();
    void getFavData();
    void getMyVideoData();
    void sendDataToErrorStateManager(const platform::Value& data);

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    const std::shared_ptr<UserCenterClickView>& subscriptionButton() const { return subscriptionButton_; }
    const std::shared_ptr<UserCenterClickView>& myVideoButton() const { return myVideoButton_; }
    const std::shared_ptr<UserCenterClickView>& unpublishedButton() const { return unpublishedButton_; }
    const std::shared_ptr<UserCenterClickView>& favButton() const { return favButton_; }
    const std::shared_ptr<platform::ImageView>& lineImage() const { return lineImage_; }
    const std::shared_ptr<platform::ImageView>& failedStatusImage() const { return failedStatusImage_; }
    bool isPublishFinish() const { return isPublishFinish_; }
    const std::shared_ptr<VQUserCenterErrorrStateManager>& stateManager();

private:
    void showUnpublishedNumber();

    std::shared_ptr<UserCenterClickView> subscriptionButton_;  // owned by the view; main thread
    std::shared_ptr<UserCenterClickView> myVideoButton_;
    std::shared_ptr<UserCenterClickView> unpublishedButton_;
    std::shared_ptr<UserCenterClickView> favButton_;
    std::shared_ptr<platform::ImageView> lineImage_;
    std::shared_ptr<platform::ImageView> failedStatusImage_;
    std::shared_ptr<ProtocolTools> protocolTools_;                  // owned
    std::weak_ptr<UserCenterSectionViewDelegate> delegate_;         // the user centre
    std::shared_ptr<VQUserCenterErrorrStateManager> stateManager_;  // made on first use
    bool isPublishFinish_ = false;                                  // the user's video count has come at least once
};

}  // namespace tavo
