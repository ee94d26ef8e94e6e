#pragma once
// The on-demand page of the cloud-play screen: the signed-in user's play list on the site,
// 30 a page, reloaded from the first page every time it comes on screen; a tile plays its
// video with the whole list. Main thread.

#include <memory>

#include "app/discovery/cloud/CloudPageBase.h"
#include "app/services/ProtocolToolsDelegate.h"

namespace tavo {

class ProtocolTools;

class VODListViewController : public CloudPageBase, public ProtocolToolsDelegate {
    TAVO_OBJECT(VODListViewController, CloudPageBase)
public:
    // The list kind the player reports for the cloud lists.
    static constexpr int kCloudListKind = 9;

    VODListViewController() = default;
    ~VODListViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void doInit();
    void refreshData() override;
    void loadMoreData() override;

    const Videos& videos() const { return items_; }
    const std::shared_ptr<ProtocolTools>& protocolTools() const { return protocolTools_; }

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;
    void selectedAtIndex(VideoCell& cell, std::uint32_t index) override;

private:
    void requestFrom(std::int32_t start) override;

    std::shared_ptr<ProtocolTools> protocolTools_;  // owned; this page is its delegate
};

}  // namespace tavo
