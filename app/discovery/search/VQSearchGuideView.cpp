/*
 * Joins one table to its data source and passes events between them and the search screen.
 * fromInterface makes only the table; initUI makes the data source and connects both, so calls
 * that reach the data source are valid only after it. Results, hot words and chosen words come up
 * from the data source and go on to the delegate, while taps on the header buttons go down to the
 * data source. The delegate is held weakly, and a call is dropped once it is gone.
 */
#include "app/discovery/search/VQSearchGuideView.h"

#include "app/discovery/counters/UserCenterFreshManager.h"
#include "app/discovery/search/SearchTexts.h"
#include "app/discovery/search/VQSearchGuideSectionV.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Screen.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VQSearchGuideView> VQSearchGuideView::fromInterface() {
    auto guide = make<VQSearchGuideView>();
    guide->setBackgroundColor(Color::whiteColor());
    guide->guideTV_ = make<TableView>(Rect{0, 0, 320, 460});
    guide->guideTV_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    guide->guideTV_->setBackgroundColor(Color::whiteColor());
    guide->addSubview(guide->guideTV_);
    return guide;
}

VQSearchGuideView::~VQSearchGuideView() { clearDelegates(); }

// The null checks let this run before initUI, when there is no data source yet, and a second time
// from the destructor after the screen has already called it.
void VQSearchGuideView::clearDelegates() {
    if (guideTV_) {
        guideTV_->setDelegate({});
        guideTV_->setDataSource({});
    }
    if (dataSource_) {
        dataSource_->setDelegate({});
        // The request object has its own delegate, so clearing the data source's delegate alone
        // would leave answers still being delivered.
        if (dataSource_->protocol()) dataSource_->protocol()->setDelegate({});
    }
    if (searchGuideSectionV_) searchGuideSectionV_->setDelegate({});
}

void VQSearchGuideView::initUI(double statusBarOffset) {
    // Down to the screen's bottom: a guide taller than what is left under the title bar
    // would hide its last rows.
    const double top = statusBarOffset + 44;
    // With an offset of 20 on a screen 568 high, top is 64 and the guide is 504 high.
    setFrame({0, top, 320, Screen::bounds().height() - top});
    guideTV_->setFrame(bounds());
    guideTV_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    guideTV_->setShowsVerticalScrollIndicator(false);
    // The data source gets its delegate and table before its own initUI, so whatever that call
    // reports or reloads has somewhere to go. The table is connected and reloaded last, once there
    // is a data source to ask for rows.
    dataSource_ = make<VQSearchGuideDataSource>();
    dataSource_->setDelegate(weakFromThis<VQSearchGuideView>());
    dataSource_->setTableView(guideTV_);
    dataSource_->initUI();
    guideTV_->setDelegate(weakFromThis<VQSearchGuideView>());
    guideTV_->setDataSource(dataSource_);
    guideTV_->reloadData();
}

void VQSearchGuideView::didClickSubmitBtn() {
    UserCenterFreshManager::sharedInstance()->setSubTagIsChange(true);
    dataSource_->submitTags();
}

// The section header has already removed the stored history when this runs; the data source still
// has to drop the words it holds in memory.
void VQSearchGuideView::didClickCleanBtn() { dataSource_->updateHistoryWords(); }

void VQSearchGuideView::requestFinish(bool ok) {
    if (auto delegate = delegate_.lock()) delegate->reportDataResult(ok);
}

void VQSearchGuideView::searchByKeyWord(const std::string& word) {
    // An empty word stops here, so the search screen is not asked to search for nothing.
    if (word.empty()) return;
    if (auto delegate = delegate_.lock()) delegate->searchByWord(word);
}

void VQSearchGuideView::getHotWords(const Array& words) {
    if (auto delegate = delegate_.lock()) delegate->getHotWords(words);
}

double VQSearchGuideView::heightForRowAtIndexPath(TableView&, IndexPath) { return VQSearchGuideCell::kHeight; }

double VQSearchGuideView::heightForHeaderInSection(TableView&, std::size_t section) {
    // The last header's 51 points are the 17 above the submit button plus the button's 34.
    return section == 3 ? kSubmitHeaderHeight : kHeaderHeight;
}

std::shared_ptr<View> VQSearchGuideView::viewForHeaderInSection(TableView&, std::size_t section) {
    if (section < 3) {
        // Each request makes a new header, so reloading the table also decides anew whether the
        // clear button shows.
        auto header = VQSearchGuideSectionV::initSearchGuideV({0, 0});
        header->setDelegate(weakFromThis<VQSearchGuideView>());
        header->updateUIWith(static_cast<int>(section));
        return header;
    }
    auto holder = make<View>(Rect{0, 0, 320, kHeaderHeight});
    holder->setBackgroundColor(Color::whiteColor());
    // Replaced each time the table asks for this header, so submitBtn() gives the newest button
    // and a pointer kept from before may be to an old one.
    submitBtn_ = make<Button>(Rect{15, 17, 290, 34});
    submitBtn_->setBackgroundImage(imageNamed("btn_subscription.png"), ControlStateNormal);
    submitBtn_->setBackgroundImage(imageNamed("btn_subscription_pressed.png"), ControlStateHighlighted);
    submitBtn_->setTitle(search::kSubscribeTagsTitle);
    submitBtn_->setFont(Font::boldSystemFont(14));
    submitBtn_->setTitleColor(Color::whiteColor());
    submitBtn_->addTarget(
        this,
        [weak = weakFromThis<VQSearchGuideView>()](Control&) {
            if (auto self = weak.lock()) self->didClickSubmitBtn();
        },
        ControlEventTouchUpInside);
    holder->addSubview(submitBtn_);
    return holder;
}

}  // namespace tavo
