#pragma once
// What the search screen shows before a search: the history, the hot words and up to six
// recommended tags to subscribe to at once, in one table. A tapped history entry or hot
// word goes to the search screen; the guide tells it whether it has anything to show and
// hands it the hot words. Main thread only.

#include <memory>

#include "app/discovery/search/SearchGuideDelegates.h"
#include "app/discovery/search/VQSearchGuideDataSource.h"
#include "app/discovery/search/VQSearchGuideSectionV.h"
#include "app/kit/VQStatusView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace tavo {

class VQSearchGuideView : public platform::View,
                          public platform::TableViewDelegate,
                          public SearchGuideSectionDelegate,
                          public SearchGuideDataSourceDelegate {
    TAVO_OBJECT(VQSearchGuideView, platform::View)
public:
    static constexpr double kHeaderHeight = 44;
    static constexpr double kSubmitHeaderHeight = 51;

    static std::shared_ptr<VQSearchGuideView> fromInterface();
    ~VQSearchGuideView() override;

    // Lays itself out under the title bar and starts loading.
    void initUI(double statusBarOffset);
    void getLastestWords() { dataSource_->getHistoryWords(); }
    void updateHistoryWords() { dataSource_->updateHistoryWords(); }
    // Subscribes the ticked tags (the subscriptions-changed flag is raised first, always).
    void didClickSubmitBtn();
    // Clears every delegate, before the screen goes.
    void clearDelegates();

    void didClickCleanBtn() override;
    void requestFinish(bool ok) override;
    void searchByKeyWord(const std::string& word) override;
    void getHotWords(const platform::Array& words) override;
    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    double heightForHeaderInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::View> viewForHeaderInSection(platform::TableView& table, std::size_t section) override;

    void setDelegate(std::weak_ptr<SearchGuideViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::TableView>& guideTV() const { return guideTV_; }
    const std::shared_ptr<VQSearchGuideDataSource>& dataSource() const { return dataSource_; }
    const std::shared_ptr<platform::Button>& submitBtn() const { return submitBtn_; }
    const std::shared_ptr<VQSearchGuideSectionV>& searchGuideSectionV() const { return searchGuideSectionV_; }
    const std::shared_ptr<VQStatusView>& statusView() const { return statusView_; }

private:
    std::weak_ptr<SearchGuideViewDelegate> delegate_;  // the search screen
    std::shared_ptr<platform::TableView> guideTV_;     // owned by the tree
    std::shared_ptr<VQSearchGuideDataSource> dataSource_;
    std::shared_ptr<platform::Button> submitBtn_;  // in the section-3 header
    // Part of the guide's make, never set: each section makes its own header, and the
    // search screen's overlay stands over the guide.
    std::shared_ptr<VQSearchGuideSectionV> searchGuideSectionV_;
    std::shared_ptr<VQStatusView> statusView_;
};

}  // namespace tavo
