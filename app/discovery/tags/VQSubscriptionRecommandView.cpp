/*
 * Shows a batch of recommended tags and lets the user add one or move on to another batch. The
 * copy of the batch also serves as the position in the manager's list: reloading passes its first
 * tag to stay in place, changing passes its last tag to move on. An add tap takes the tag out of
 * the copy before the manager hears of it, so the position stays usable.
 */
#include "app/discovery/tags/VQSubscriptionRecommandView.h"

#include "app/accounts/LoginViewController.h"
#include "app/discovery/tags/TagsTexts.h"
#include "app/discovery/tags/VQSubscriptionCell.h"
#include "app/discovery/tags/VQTagControlView.h"
#include "app/services/AccountTools.h"
#include "app/services/ButtonAdditional.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"

namespace tavo {

using namespace platform;

namespace {
// The vertical numbers depend on each other: the table starts at 10 and is 120 high, so it ends at
// 130, where the second line is drawn. The button below runs from 191 to 225.
constexpr double kChangeWidth = 291;
constexpr double kChangeHeight = 34;
constexpr double kChangeY = 191;
constexpr double kTableHeight = 120;  // three rows of chips
}  // namespace

std::shared_ptr<VQSubscriptionRecommandView> VQSubscriptionRecommandView::sharedSubscriptionRecommandView() {
    return make<VQSubscriptionRecommandView>();
}

VQSubscriptionRecommandView::~VQSubscriptionRecommandView() {
    if (tagTableView_) {
        tagTableView_->setDataSource({});
        tagTableView_->setDelegate({});
    }
}

void VQSubscriptionRecommandView::layoutSubviewsWithFrame(const Rect& frame) {
    VQSubscriptionBaseView::layoutSubviewsWithFrame(frame);
    // Draws a full-width line at the given height and returns it, so that the member can guard
    // against a second one.
    auto line = [&](double y) {
        auto view = make<ImageView>(Rect{0, y, frame.width(), 1});
        view->setImage(imageNamed("line@2x.png"));
        addSubview(view);
        return view;
    };
    if (!line1ImageView_) line1ImageView_ = line(9);
    if (!line2ImageView_) line2ImageView_ = line(130);
    if (!tagTableView_) {
        tagTableView_ = make<TableView>(Rect{0, 10, frame.width(), kTableHeight}, TableViewStyle::Plain);
        tagTableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
        // The table is sized for one batch; further tags come through the change button, not by
        // scrolling.
        tagTableView_->setScrollEnabled(false);
        tagTableView_->setDataSource(weakFromThis<VQSubscriptionRecommandView>());
        tagTableView_->setDelegate(weakFromThis<VQSubscriptionRecommandView>());
        tagTableView_->setTag(kTableTag);
        addSubview(tagTableView_);
    }
    if (!changeBtn_) {
        // Centred: a frame 320 wide puts the button at (320 - 291) / 2 = 14.5.
        changeBtn_ = make<Button>(Rect{(frame.width() - kChangeWidth) / 2, kChangeY, kChangeWidth, kChangeHeight});
        changeBtn_->setTitle(tags::kChangeTitle);
        changeBtn_->setTitleColor(Color::whiteColor());
        changeBtn_->setBackgroundImage(imageNamed("btn_complete_normal@2x.png"), ControlStateNormal);
        changeBtn_->setBackgroundImage(imageNamed("btn_complete_pressed@2x.png"), ControlStateHighlighted);
        // The page owns the button, so a strong capture here would keep the page alive through its
        // own button.
        changeBtn_->addTarget(
            this,
            [weak = weakFromThis<VQSubscriptionRecommandView>()](Control&) {
                if (auto page = weak.lock()) page->changeAnotherData();
            },
            ControlEventTouchUpInside);
        addSubview(changeBtn_);
    }
    initStausView();
}

void VQSubscriptionRecommandView::reloadDataWithTag(const std::shared_ptr<VQSubscriptionTag>& tag) {
    if (auto manager = baseView()) {
        // Without a batch on screen there is no position to keep, so no tag is passed and the base
        // manager answers with its first six. An absent answer replaces the copy too, and the
        // no-content state then shows.
        recommandTagsArray_ = manager->getSubscriptionRecommandTagListWithTag(recommandTagsArray_ ? tag : nullptr);
    }
    if (tagTableView_) tagTableView_->reloadData();
    setNoContentViewHidden(true);
    if (!recommandTagsArray_ || recommandTagsArray_->empty()) setNoContentViewHidden(false);
}

// Starts again at the first tag shown, which keeps the batch in place and fills gaps. If C was
// added from A to F and has left the manager's list, reloading from A gives A, B, D, E, F and the
// next tag, G.
void VQSubscriptionRecommandView::reloadData() {
    reloadDataWithTag(recommandTagsArray_ && !recommandTagsArray_->empty() ? recommandTagsArray_->front() : nullptr);
}

// Neighbouring batches share one tag. With ten tags numbered 0 to 9, the base manager's window
// goes from 0-5 to 5-9 followed by 0.
void VQSubscriptionRecommandView::changeAnotherData() {
    reloadDataWithTag(recommandTagsArray_ && !recommandTagsArray_->empty() ? recommandTagsArray_->back() : nullptr);
}

void VQSubscriptionRecommandView::refreshData() {
    // This asks for both lists, not only the recommended one.
    if (auto manager = baseView()) manager->refreshNetworkData();
}

void VQSubscriptionRecommandView::cellClickWithSender(Button& sender) {
    sender.setEnabled(false);  // until the row is filled again
    auto tag = ButtonAdditional::userInfo(sender)["tag"].objectAs<VQSubscriptionTag>();
    if (!tag) return;
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(Bundle::main()->localizedString(keys::kNoNetworkKey), 1.0);
        return;
    }
    if (!AccountTools::isLogin()) {
        LoginViewController::presentLogin();
        return;
    }
    // Must come before addTag: a reload starting from a tag the manager no longer lists would get
    // an empty window, so the added tag must not remain first in the copy.
    if (recommandTagsArray_) VQSubscriptionTag::remove(*recommandTagsArray_, *tag);
    Analytics::sharedInstance()->event("tagAddButtonPressed", tag->name().value_or(""));
    if (auto manager = baseView()) manager->addTag(tag);
}

std::size_t VQSubscriptionRecommandView::numberOfRowsInSection(TableView&, std::size_t) {
    return recommandTagsArray_ ? VQSubscriptionCell::rowsFor(recommandTagsArray_->size()) : 0;
}

std::shared_ptr<TableViewCell> VQSubscriptionRecommandView::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    auto cell = VQSubscriptionCell::cellForTableView(table);
    cell->bindBaseTableView(weakFromThis<VQSubscriptionRecommandView>().lock());
    cell->reloadCellWithVideos(recommandTagsArray_.value_or(VQSubscriptionTag::List{}), path, table);
    return cell;
}

double VQSubscriptionRecommandView::heightForRowAtIndexPath(TableView&, IndexPath) {
    return VQSubscriptionCell::getDefaultHeight();
}

void VQSubscriptionRecommandView::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
}

}  // namespace tavo
