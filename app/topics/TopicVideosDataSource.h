#pragma once
// The rows of the topic list: the topics received, in order, each shown by a VQTopicCell
// (the first row large), with the join buttons. It owns the interface file "VQTopicCell"
// (read once) and is the file's owner. Main thread only.
//
// Paging counts what the server sent, not what was kept: the list drops topics that fail
// validation, so asking for the next page from the number held would ask again for
// topics already received (and never reach the end of a list holding invalid entries).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/VQTopicItem.h"
#include "app/topics/VQTopicCell.h"
#include "platform/foundation/Value.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/TableView.h"

namespace tavo {

class TopicVideosDataSource : public platform::Object,
                              public platform::TableViewDataSource,
                              public platform::InterfaceOwner {
    TAVO_OBJECT(TopicVideosDataSource, platform::Object)
public:
    static constexpr const char* kCellInterface = "VQTopicCell";
    static constexpr std::size_t kPageSize = 30;

    TopicVideosDataSource();

    // An answer's "data" and "num": with a non-zero total, `replace` (a first page) empties
    // the list first; the valid topics are appended. A total of 0 changes nothing.
    void takePage(const platform::Value& data, const platform::Value& num, bool replace);
    // The start of the next page: the topics the server sent since the first page.
    std::size_t nextStart() const { return receivedNum_; }
    // Whether a next page exists: some topics shown, fewer received than the site has,
    // and the site has at least a page of them.
    bool hasNextPage() const;

    const std::vector<std::shared_ptr<VQTopicItem>>& videoList() const { return videoList_; }
    std::size_t pageNum() const { return kPageSize; }
    std::int64_t totalNum() const { return totalNum_; }
    bool isGOtoVC() const { return isGOtoVC_; }
    void setIsGOtoVC(bool value) { isGOtoVC_ = value; }

    // Table data source.
    std::size_t numberOfSectionsInTableView(platform::TableView&) override { return 1; }
    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    void configureCell(VQTopicCell& cell, platform::IndexPath path);
    // The join button of the row whose number is the button's tag.
    void gotoPBVC(platform::View* button);

    // InterfaceOwner: "topicHeader" and "topicCell" (the two row layouts) become cells;
    // the other outlets are the parts of the cell whose layout came last.
    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view name) override;

private:
    std::shared_ptr<VQTopicCell> newCell(bool header);

    std::vector<std::shared_ptr<VQTopicItem>> videoList_;  // in the order received
    std::int64_t totalNum_ = 0;                            // the site's total, from the last answer
    std::size_t receivedNum_ = 0;                          // entries the server sent since the first page
    std::optional<platform::Value> cellNib_;               // the parsed interface file
    std::shared_ptr<VQTopicCell> topicHeader_;             // handed over by a load, taken at once
    std::shared_ptr<VQTopicCell> topicCell_;
    std::shared_ptr<VQTopicCell> building_;  // the cell whose parts arrive
    bool isGOtoVC_ = false;                  // a join button opened a screen
};

}  // namespace tavo
