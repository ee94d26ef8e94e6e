#pragma once
// The search guide's data and requests: the stored history, the hot words, the
// recommended tags (the first six shown, ticked again on every reload) and the subscribing
// of the ticked ones. Each of the first three sections shows a loading row while it has no
// items. Answers come in any order; each is applied as it arrives. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/discovery/search/SearchGuideDelegates.h"
#include "app/discovery/search/VQLoadingCellView.h"
#include "app/discovery/search/VQSearchGuideCell.h"
#include "app/services/ProtocolTools.h"
#include "platform/foundation/Subscription.h"
#include "platform/ui/TableView.h"

namespace tavo {

class VQSearchGuideDataSource : public platform::Object,
                                public platform::TableViewDataSource,
                                public ProtocolToolsDelegate {
    TAVO_OBJECT(VQSearchGuideDataSource, platform::Object)
public:
    static constexpr std::size_t kShownTags = 6;
    static constexpr const char* kKeywordsProtocol = "get_recommend_keywords";
    static constexpr const char* kTagsProtocol = "getRecommendTags";
    static constexpr const char* kSubscribeProtocol = "subscriptionTag";

    ~VQSearchGuideDataSource() override;

    void initUI();
    // Asks the hot words and the recommended tags, and reads the history.
    void initData();
    // "LoginSuccess" asks the recommended tags again (the user's own are left out then).
    void addNotification();
    void removeNotification();
    void getRecommandTags();
    void getHotWords();
    void getHistoryWords();
    // Empties the history and reads it again.
    void updateHistoryWords();
    void successLogin() { getRecommandTags(); }
    void submitTags();
    // Kept for callers to come; nothing in the app calls these yet.
    void didClickLeftBtn(platform::IndexPath path) { didClickItem(path, 0); }
    void didClickRightBtn(platform::IndexPath path) { didClickItem(path, 1); }
    // The history is on the device: its row has nothing to retry.
    void didClickHistoryErrorBtn() {}
    void didClickHotErrorBtn();
    void didClickRecommandErrorBtn();

    std::size_t numberOfSectionsInTableView(platform::TableView& table) override;
    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    void setDelegate(std::weak_ptr<SearchGuideDataSourceDelegate> delegate) { delegate_ = std::move(delegate); }
    void setTableView(std::weak_ptr<platform::TableView> table) { tableView_ = std::move(table); }
    const std::vector<std::string>& searchHistory() const { return searchHistory_; }
    const platform::Array& searchHot() const { return searchHot_; }
    const platform::Array& searchRecomentTag() const { return searchRecomentTag_; }
    const std::vector<std::string>& searchRecommendTagsSlected() const { return searchRecommendTagsSlected_; }
    const std::shared_ptr<ProtocolTools>& protocol() const { return protocol_; }
    const std::shared_ptr<VQLoadingCellView>& errorViewOfSection(std::size_t section) const;

private:
    void initErrorView();
    void configCell(VQSearchGuideCell& cell, platform::IndexPath path);
    bool showErrorCell(VQSearchGuideCell& cell, platform::IndexPath path);
    void updateErrorVText(VQLoadingCellView& row, std::size_t section);
    void reportDataResult();
    // The first six tags; every one of them ticked again.
    platform::Array getSubArrayFromRecommendTags();
    void removeAndSortTags();
    void subscriptionTag(const platform::Value& tagId);
    void didClickItem(platform::IndexPath path, std::size_t side);
    void reload();
    static std::size_t calLines(std::size_t count) { return std::max<std::size_t>(1, (count + 1) / 2); }

    std::weak_ptr<SearchGuideDataSourceDelegate> delegate_;  // the guide view
    std::weak_ptr<platform::TableView> tableView_;           // the guide's table
    std::shared_ptr<ProtocolTools> protocol_;
    std::vector<std::string> searchHistory_;
    platform::Array searchHot_;                            // {"keyword"}
    platform::Array searchRecomentTag_;                    // {"id", "tag"}
    std::vector<std::string> searchRecommendTagsSlected_;  // indexes as decimal texts
    std::shared_ptr<VQLoadingCellView> searchHistoryErrorV_;
    std::shared_ptr<VQLoadingCellView> searchHotErrorV_;
    std::shared_ptr<VQLoadingCellView> searchRecommandErrorV_;
    platform::Subscription loginWatch_;
};

}  // namespace tavo
