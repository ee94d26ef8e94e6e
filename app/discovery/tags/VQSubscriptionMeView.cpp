/*
 * Draws the tags as rows of a table and takes a delete tap through a dialog to the manager. The
 * rows come from the page's own copy of the list: a reload asks the hosting manager for the tags,
 * stores the answer and only then reloads the table, whose callbacks read that copy. Deleting
 * changes the copy and then calls the manager's deleteTag. Until the first layout there is no
 * table, so reloads before it only store the list and set the no-content state.
 */
#include "app/discovery/tags/VQSubscriptionMeView.h"

#include "app/accounts/LoginViewController.h"
#include "app/discovery/tags/TagsTexts.h"
#include "app/discovery/tags/VQAllTagsControlView.h"
#include "app/discovery/tags/VQSubscriptionCell.h"
#include "app/discovery/tags/VQSubscriptionControlView.h"
#include "app/kit/ShellKeys.h"
#include "app/services/AccountTools.h"
#include "app/services/ButtonAdditional.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/ui/AlertView.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQSubscriptionMeView> VQSubscriptionMeView::sharedSubscriptionMeView() {
    return make<VQSubscriptionMeView>();
}

VQSubscriptionMeView::~VQSubscriptionMeView() {
    // The table can outlive the page when someone else holds it through tagTableView(), so it is
    // unhooked here. It is null when layout never ran.
    if (tagTableView_) {
        tagTableView_->setDataSource({});
        tagTableView_->setDelegate({});
    }
}

void VQSubscriptionMeView::layoutSubviewsWithFrame(const Rect& frame) {
    VQSubscriptionBaseView::layoutSubviewsWithFrame(frame);
    // The guards keep a second layout from stacking another line and table on the first. The line
    // fills y 9 to 10 and the table takes the rest, so a height of 300 gives a table of 290.
    if (!lineImageView_) {
        lineImageView_ = make<ImageView>(Rect{0, 9, frame.width(), 1});
        lineImageView_->setImage(imageNamed("line@2x.png"));
        addSubview(lineImageView_);
    }
    if (!tagTableView_) {
        tagTableView_ = make<TableView>(Rect{0, 10, frame.width(), frame.height() - 10}, TableViewStyle::Plain);
        tagTableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
        tagTableView_->setDataSource(weakFromThis<VQSubscriptionMeView>());
        tagTableView_->setDelegate(weakFromThis<VQSubscriptionMeView>());
        tagTableView_->setTag(kTableTag);
        addSubview(tagTableView_);
    }
    initStausView();
}

void VQSubscriptionMeView::reloadDataWithTag(const std::shared_ptr<VQSubscriptionTag>& tag) {
    auto manager = baseView();
    std::optional<VQSubscriptionTag::List> tags = myTagsArray_;
    // The two managers answer differently: this one gives its whole list and ignores the tag, the
    // panel gives the part that starts at the tag. With neither of them, the copy already held is
    // shown again.
    if (auto control = std::dynamic_pointer_cast<VQSubscriptionControlView>(manager)) {
        tags = control->getSubscriptionMeTagList();
    } else if (auto panel = std::dynamic_pointer_cast<VQAllTagsControlView>(manager)) {
        tags = panel->getSubscriptionMeTagListWithTag(tag);
    }
    showTags(std::move(tags));
}

void VQSubscriptionMeView::showTags(std::optional<VQSubscriptionTag::List> tags) {
    myTagsArray_ = std::move(tags);
    if (tagTableView_) tagTableView_->reloadData();
    setNoContentViewHidden(true);
    // An absent list, not yet loaded, counts the same as an empty one.
    if (!myTagsArray_ || myTagsArray_->empty()) setNoContentViewHidden(false);
}

void VQSubscriptionMeView::refreshData() {
    if (auto manager = baseView()) manager->refreshNetworkData();
}

void VQSubscriptionMeView::cellClickWithSender(Button& sender) {
    auto tag = ButtonAdditional::userInfo(sender)["tag"].objectAs<VQSubscriptionTag>();
    if (!tag) return;
    // Checked before the dialog opens, so nobody confirms a deletion that could not be sent.
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(Bundle::main()->localizedString(keys::kNoNetworkKey), 1.0);
        return;
    }
    Analytics::sharedInstance()->event("tagDeleteButtonPressed", tag->name().value_or(""));
    confirmDelete(tag);
}

void VQSubscriptionMeView::confirmDelete(const std::shared_ptr<VQSubscriptionTag>& tag) {
    auto alert = make<AlertView>("", tags::kDeleteQuestion);
    // The confirming choice sits on the cancel position, as the site's other dialogs have it.
    alert->setCancelButtonTitle(shell::kConfirmTitle, [weak = weakFromThis<VQSubscriptionMeView>(), tag] {
        auto page = weak.lock();
        if (!page) return;
        // Signing in does not resume the deletion; the block ends here and the tag stays.
        if (!AccountTools::isLogin()) {
            LoginViewController::presentLogin();
            return;
        }
        // The page's copy and the manager's list are separate, so the tag is taken out here and
        // the manager is told by deleteTag.
        if (page->myTagsArray_) VQSubscriptionTag::remove(*page->myTagsArray_, *tag);
        if (auto manager = page->baseView()) manager->deleteTag(tag);
    });
    alert->addButtonWithTitle(shell::kCancelTitle);
    alert->show();
}

std::size_t VQSubscriptionMeView::numberOfRowsInSection(TableView&, std::size_t) {
    return myTagsArray_ ? VQSubscriptionCell::rowsFor(myTagsArray_->size()) : 0;
}

std::shared_ptr<TableViewCell> VQSubscriptionMeView::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell = VQSubscriptionCell::cellForTableView(table);
    cell->bindBaseTableView(weakFromThis<VQSubscriptionMeView>().lock());
    // An absent list reaches the cell as an empty one instead of being dereferenced.
    cell->reloadCellWithVideos(myTagsArray_.value_or(VQSubscriptionTag::List{}), path, table);
    return cell;
}

double VQSubscriptionMeView::heightForRowAtIndexPath(TableView&, IndexPath) {
    return VQSubscriptionCell::getDefaultHeight();
}

void VQSubscriptionMeView::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
}

}  // namespace tavo
