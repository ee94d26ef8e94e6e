#pragma once
// The topic list of the topics tab: pages of 30 from "get_topics_list", pull-down refresh,
// pull-up load-more while the site has more, the loading, empty and failure overlays, and
// a row tap opening the topic. Main thread only.

#include <memory>

#include "app/services/ProtocolTools.h"
#include "app/topics/TopicVideosDataSource.h"
#include "app/topics/VQTableView.h"

namespace tavo {

class TopicViewController;

class VQTopicTableView : public VQTableView, public ProtocolToolsDelegate {
    TAVO_OBJECT(VQTopicTableView, VQTableView)
public:
    static constexpr const char* kListProtocol = "get_topics_list";
    static constexpr double kFirstRowHeight = 205;
    static constexpr double kRowHeight = 103;

    VQTopicTableView() = default;
    ~VQTopicTableView() override;

    // Builds the list into the tab's view.
    static std::shared_ptr<VQTopicTableView> initWithViewController(const std::shared_ptr<TopicViewController>& tab);

    void refreshData() override;
    void loadMoreData() override;
    // The footer stays only while a next page exists.
    void addTableFooterView() override;

    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    const std::shared_ptr<TopicVideosDataSource>& dataSource() const { return dataSource_; }
    std::shared_ptr<TopicViewController> topicViewController() const { return topicViewController_.lock(); }

private:
    void requestPage(std::size_t start);
    // The loading and loading-fail overlays of the tab's view and the error overlay of the table.
    void removeOverlays();

    std::shared_ptr<TopicVideosDataSource> dataSource_;       // owned; the table's data source
    std::weak_ptr<TopicViewController> topicViewController_;  // the hosting tab
    std::shared_ptr<ProtocolTools> protocolTools_;            // owned, with the list as delegate
};

}  // namespace tavo
