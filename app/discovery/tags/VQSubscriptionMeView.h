#pragma once
// The page of the user's subscribed tags, each with a delete button and a confirmation.
// In the interest-tag page's manager it shows the whole list; in the search panel one page
// of at most six, starting at a given tag.

#include <memory>
#include <optional>

#include "app/discovery/tags/VQSubscriptionBaseView.h"
#include "app/records/VQSubscriptionTag.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

namespace tavo {

class VQSubscriptionMeView : public VQSubscriptionBaseView,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate {
    TAVO_OBJECT(VQSubscriptionMeView, VQSubscriptionBaseView)
public:
    static constexpr int kTableTag = 1001;

    // A new page each call, despite the name.
    static std::shared_ptr<VQSubscriptionMeView> sharedSubscriptionMeView();
    ~VQSubscriptionMeView() override;

    void layoutSubviewsWithFrame(const platform::Rect& frame) override;
    void reloadData() override { reloadDataWithTag(nullptr); }
    void reloadDataWithTag(const std::shared_ptr<VQSubscriptionTag>& tag);
    void refreshData() override;
    // A delete button: asks first, then deletes when signed in, else opens the login screen.
    void cellClickWithSender(platform::Button& sender) override;

    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    double heightForRowAtIndexPath(platform::TableView&, platform::IndexPath) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;

    const std::shared_ptr<platform::TableView>& tagTableView() const { return tagTableView_; }
    const std::optional<VQSubscriptionTag::List>& myTagsArray() const { return myTagsArray_; }

protected:
    // Takes `tags` as the page's copy, reloads the table and shows the no-content state
    // when there is nothing to show.
    void showTags(std::optional<VQSubscriptionTag::List> tags);

private:
    void confirmDelete(const std::shared_ptr<VQSubscriptionTag>& tag);

    std::shared_ptr<platform::TableView> tagTableView_;   // owned by the tree
    std::optional<VQSubscriptionTag::List> myTagsArray_;  // its copy of the tags shown
    std::shared_ptr<platform::ImageView> lineImageView_;
};

}  // namespace tavo
