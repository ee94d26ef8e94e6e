#pragma once
// The body of a topic's detail screen before it knows its topic: one plain table with a
// pull-down refresh header and, while another page can be loaded, a pull-up footer. The
// header is made anew on every reload, placed a table height above the content; the footer
// sits under the content. Subclasses fill the template operations and tell which section
// state the refresh flags belong to. Until a subclass installs its own, the view is the
// table's empty data source and delegate. Main thread only.

#include <memory>

#include "app/kit/VQRefreshTableDelegate.h"
#include "app/kit/VQRefreshTableFooterView.h"
#include "app/kit/VQRefreshTableHeaderView.h"
#include "app/topics/VQTopicTypeSectionInfo.h"
#include "platform/ui/TableView.h"

namespace tavo {

class VQTopicDetailBaseView : public platform::View,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate,
                              public VQRefreshTableDelegate {
    TAVO_OBJECT(VQTopicDetailBaseView, platform::View)
public:
    static constexpr int kSortLatest = 10001;

    VQTopicDetailBaseView() = default;
    ~VQTopicDetailBaseView() override;

    void layoutSubviewsWithFrame(const platform::Rect& frame);
    void initTableView();

    virtual void initHeaderView() {}
    virtual void refreshData() {}
    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewWillExit() {}
    virtual bool hasNextPage() { return false; }
    // The section whose loading flags the refresh views follow; none here.
    virtual std::shared_ptr<VQTopicTypeSectionInfo> currentSectionInfo() { return nullptr; }

    void refreshTableView();
    void addTableHeaderView();
    virtual void removeFooterViewWhenFinishedLoading();
    void removeFooterView();
    void addTableFooterView();

    // Table (empty until a subclass installs its own data source and delegate).
    std::size_t numberOfRowsInSection(platform::TableView&, std::size_t) override { return 0; }
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView&, platform::IndexPath) override {
        return nullptr;
    }
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;

    const std::shared_ptr<platform::TableView>& videoTableView() const { return videoTableView_; }
    const std::shared_ptr<VQRefreshTableHeaderView>& refreshTableHeaderView() const { return refreshTableHeaderView_; }
    const std::shared_ptr<VQRefreshTableFooterView>& refreshTableFooterView() const { return refreshTableFooterView_; }

private:
    std::shared_ptr<platform::TableView> videoTableView_;               // owned
    std::shared_ptr<VQRefreshTableHeaderView> refreshTableHeaderView_;  // owned; new on every reload
    std::shared_ptr<VQRefreshTableFooterView> refreshTableFooterView_;  // owned; only while a next page exists
};

}  // namespace tavo
