#pragma once
// The page of recommended tags, each with an add button, and "换一批" for the next six (the
// batch after begins with the tag that ended the one on screen).

#include <memory>
#include <optional>

#include "app/discovery/tags/VQSubscriptionBaseView.h"
#include "app/records/VQSubscriptionTag.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

namespace tavo {

class VQSubscriptionRecommandView : public VQSubscriptionBaseView,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate {
    TAVO_OBJECT(VQSubscriptionRecommandView, VQSubscriptionBaseView)
public:
    static constexpr int kTableTag = 1002;

    static std::shared_ptr<VQSubscriptionRecommandView> sharedSubscriptionRecommandView();
    ~VQSubscriptionRecommandView() override;

    void layoutSubviewsWithFrame(const platform::Rect& frame) override;
    void reloadData() override;
    void reloadDataWithTag(const std::shared_ptr<VQSubscriptionTag>& tag);
    void changeAnotherData();
    void refreshData() override;
    // An add button: off at once; then subscribes when signed in, else the login screen.
    void cellClickWithSender(platform::Button& sender) override;

    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    double heightForRowAtIndexPath(platform::TableView&, platform::IndexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;

    const std::shared_ptr<platform::TableView>& tagTableView() const { return tagTableView_; }
    const std::optional<VQSubscriptionTag::List>& recommandTagsArray() const { return recommandTagsArray_; }
    const std::shared_ptr<platform::Button>& changeBtn() const { return changeBtn_; }

private:
    std::shared_ptr<platform::TableView> tagTableView_;          // owned by the tree
    std::optional<VQSubscriptionTag::List> recommandTagsArray_;  // its copy of the tags shown
    std::shared_ptr<platform::Button> changeBtn_;
    std::shared_ptr<platform::ImageView> line1ImageView_;
    std::shared_ptr<platform::ImageView> line2ImageView_;
};

}  // namespace tavo
