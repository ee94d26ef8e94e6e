/*
 * Runs a page with an advertising banner above a paged list of promoted apps. viewDidLoad builds
 * the views and asks the list for its first page, while a cover with a spinner hides the empty
 * list. The list answers through the two promotionList callbacks: these either turn the cover into
 * a failure notice or go to pageArrived, which reloads the rows and rebuilds the pull-down and
 * pull-up views. Those views then start later loads through the refresh callbacks. The list's
 * header and footer loading flags are the shared state that tells a refresh view whether its load
 * is still running.
 */
#include "app/accounts/UMViewController.h"

#include "app/accounts/AccountKeys.h"
#include "app/accounts/SubpageTitleBar.h"
#include "app/kit/AppContext.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Config.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

using platform::Color;
using platform::Rect;

namespace {

constexpr double kNoNetworkToastSeconds = 1.0;

std::string setting(const char* key) { return platform::Config::shared().text(key); }

}  // namespace

// umTV_ is null when the view was never loaded. Otherwise the list is cut off from the page first,
// in case something else still holds it.
UMViewController::~UMViewController() {
    if (!umTV_) return;
    umTV_->setDataLoadDelegate({});
    umTV_->removeFromSuperview();
}

void UMViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Color::whiteColor());
    // The order matters: initUI places the banner under the title bar's frame, and it creates the
    // list that the request below uses.
    initNavgationBarView();
    initUI();
    umTV_->requestPromoterDataInBackground();
}

void UMViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    // Load results are delivered to the page only between appearing and disappearing. initUI sets
    // the delegate as well, because the first request starts in viewDidLoad, before this method
    // runs.
    if (umTV_) umTV_->setDataLoadDelegate(weakFromThis<UMViewController>());
}

void UMViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    if (umTV_) umTV_->setDataLoadDelegate({});
}

void UMViewController::initNavgationBarView() {
    // The check keeps a second call from adding another bar.
    if (!navgationBar_) navgationBar_ = SubpageTitleBar::add(*this, accounts::kPromotionTitle);
}

void UMViewController::backToPreNav() { SubpageTitleBar::popPage(); }

void UMViewController::showAppTavoDetail() {
    auto opener = platform::UrlOpener::sharedInstance();
    const std::string ownAddress = setting("promotion.scheme") + "://";
    // Both conditions must hold: the setting has to be on and the device has to accept the
    // address. With the setting off, the store page is opened even if the address could be opened.
    if (platform::boolValueOfText(setting("promotion.installed")) && opener->canOpenURL(ownAddress)) {
        opener->openURL(ownAddress);
        return;
    }
    // The network is needed only for the store page, so the check comes after the attempt to open
    // the app itself.
    if (!Tools::isNetworkAvailable()) {
        showNoNetworkToast();
        return;
    }
    opener->openURL(PromotionList::storePageUrl(setting("promotion.storeId")));
}

void UMViewController::productViewControllerDidFinish(const std::shared_ptr<platform::ViewController>& storeSheet) {
    if (auto app = AppContext::shared(); app && storeSheet && app->stack()->topViewController() == storeSheet)
        app->stack()->popViewController();
    if (storeSheet && storeSheet->presentingViewController()) storeSheet->dismissViewController(true);
}

void UMViewController::initUI() {
    const auto& root = view();
    const double width = root->bounds().width();
    // Without a title bar the content starts just below the status bar.
    const double top = navgationBar_ ? navgationBar_->frame().maxY() : statusBarOffset();

    auto banner = platform::imageNamed(setting("promotion.banner"));
    // A missing banner image gives a height of 0, and the list then starts directly at top.
    const double bannerHeight = banner ? banner->size().height : 0;
    recommandImageView_ = platform::make<platform::ImageView>(Rect{0, top, width, bannerHeight});
    recommandImageView_->setImage(banner);
    // The install button is a child of the banner, so the banner has to accept touches for the
    // button to get them.
    recommandImageView_->setUserInteractionEnabled(true);
    root->addSubview(recommandImageView_);

    auto installNormal = platform::imageNamed("btn_install_normal@2x.png");
    const auto installSize = installNormal ? installNormal->size() : platform::Size{80, 30};
    installBtn_ = platform::make<platform::Button>();
    // The position is relative to the banner. With a width of 320, a banner 100 high and the
    // fallback size of 80 by 30, the button sits at x 228 and y 55, which leaves 12 points on its
    // right and 15 below it.
    installBtn_->setFrame({width - 92, bannerHeight - 45, installSize.width, installSize.height});
    installBtn_->setImage(installNormal, platform::ControlStateNormal);
    installBtn_->setImage(platform::imageNamed("btn_install_pressed@2x.png"), platform::ControlStateHighlighted);
    // The page owns the button and the button keeps this handler, so a strong capture would form a
    // cycle and the page would never be freed.
    installBtn_->addTarget(
        this,
        [weak = weakFromThis<UMViewController>()](platform::Control&) {
            if (auto self = weak.lock()) self->showAppTavoDetail();
        },
        platform::ControlEventTouchUpInside);
    recommandImageView_->addSubview(installBtn_);

    // A half-point line along the banner's lower edge, drawn inside the banner so that it takes no
    // height from the list.
    auto line = platform::make<platform::View>(Rect{0, bannerHeight - 0.5, width, 0.5});
    line->setBackgroundColor(Color::white(0.8));
    recommandImageView_->addSubview(line);

    const double listTop = top + bannerHeight;
    // The list takes what is left below the banner: with a root height of 480, top 64 and a banner
    // of 100, it starts at 164 and is 316 high.
    const Rect listFrame{0, listTop, width, root->bounds().height() - listTop};
    umTV_ = platform::make<PromotionList>(listFrame, platform::TableViewStyle::Plain, setting("keys.analytics"), "",
                                          weakFromThis<UMViewController>());
    umTV_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    umTV_->setDelegate(weakFromThis<UMViewController>());
    umTV_->setDataSource(weakFromThis<UMViewController>());
    umTV_->setDataLoadDelegate(weakFromThis<UMViewController>());
    umTV_->setBackgroundColor(Color::whiteColor());
    umTV_->setSeparatorStyle(platform::TableViewCellSeparatorStyle::SingleLine);
    // The first load is shown by the cover, not by a refresh view, so neither flag is raised for
    // it.
    umTV_->setHeaderLoading(false);
    umTV_->setFooterLoading(false);
    root->addSubview(umTV_);

    // The cover has the list's frame and is added after it, so it hides the list but leaves the
    // banner and its button usable.
    loadingMaskView_ = platform::make<platform::View>(listFrame);
    loadingMaskView_->setBackgroundColor(Color::whiteColor());
    loadingMaskView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    loadingLabel_ = platform::make<platform::Label>(Rect{(width - 300) / 2, 210, 300, 21});
    loadingLabel_->setBackgroundColor(Color::clear());
    loadingLabel_->setTextColor(Color::white(0.5));
    loadingLabel_->setFont(platform::Font::named("Helvetica-Bold", 15));
    loadingLabel_->setTextAlignment(platform::TextAlignment::Center);
    loadingLabel_->setText(accounts::kPromotionLoadingText);
    loadingMaskView_->addSubview(loadingLabel_);
    activityIndicator_ = platform::make<platform::ActivityIndicatorView>(platform::ActivityIndicatorViewStyle::Gray);
    activityIndicator_->setFrame({(width - 30) / 2, 170, 30, 30});
    activityIndicator_->startAnimating();
    loadingMaskView_->addSubview(activityIndicator_);
    root->addSubview(loadingMaskView_);
}

// MARK: - Refresh views

void UMViewController::vqRefreshTableHeaderDidTriggerRefresh(platform::View& view) {
    // The refresh view has already moved to its loading state, so when offline it must be told
    // that loading is over, or it would stay open. Header and footer share this callback and are
    // told apart by address.
    if (!Tools::isNetworkAvailable()) {
        showNoNetworkToast();
        if (&view == refreshTableFooterView_.get())
            refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*umTV_);
        if (&view == refreshTableHeaderView_.get())
            refreshTableHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*umTV_);
        return;
    }
    if (&view == refreshTableFooterView_.get()) {
        // The flag is raised before the request, so an answer that came back at once would still
        // find it set and clear it; in the reverse order it would stay raised.
        umTV_->setFooterLoading(true);
        umTV_->requestMorePromoterInBackground();
    } else if (&view == refreshTableHeaderView_.get()) {
        umTV_->setHeaderLoading(true);
        umTV_->requestPromoterDataInBackground();
    }
}

bool UMViewController::vqRefreshTableHeaderDataSourceIsLoading(platform::View& view) {
    if (&view == refreshTableFooterView_.get()) return umTV_->isFooterLoading();
    if (&view == refreshTableHeaderView_.get()) return umTV_->isHeaderLoading();
    return false;
}

void UMViewController::addTableHeaderView() {
    umTV_->setTableHeaderView(nullptr);
    // pageArrived calls this for each page, so the previous header view has to go first or they
    // would pile up in the list.
    if (refreshTableHeaderView_) refreshTableHeaderView_->removeFromSuperview();
    const double height = umTV_->bounds().height();
    // Placed wholly above the first row, so it shows only when the list is pulled down: with a
    // height of 316 it spans from -316 to 0.
    refreshTableHeaderView_ = VQRefreshTableHeaderView::initWithFrame({0, -height, view()->bounds().width(), height});
    refreshTableHeaderView_->setDelegate(weakFromThis<UMViewController>());
    umTV_->addSubview(refreshTableHeaderView_);
}

void UMViewController::removeFooterView() {
    if (refreshTableFooterView_ && refreshTableFooterView_->superview()) refreshTableFooterView_->removeFromSuperview();
    // The pointer is cleared as well, because the scroll and refresh methods take a non-null
    // footer as one that is in use.
    refreshTableFooterView_ = nullptr;
}

void UMViewController::addTableFooterView() {
    removeFooterView();
    const double viewHeight = view()->bounds().height();
    const double contentHeight = umTV_->contentSize().height;
    // The footer goes below the last row, but never higher than the page's own height, so a short
    // list does not show it at rest. With a page height of 480, content of 200 gives y 480 and
    // content of 900 gives y 900.
    const double y = contentHeight < viewHeight ? viewHeight : contentHeight;
    refreshTableFooterView_ =
        VQRefreshTableFooterView::initWithFrame({0, y, view()->bounds().width(), umTV_->bounds().height()});
    refreshTableFooterView_->setDelegate(weakFromThis<UMViewController>());
    umTV_->addSubview(refreshTableFooterView_);
}

bool UMViewController::hasNextPage() const { return umTV_ && !umTV_->isAllLoaded(); }

// MARK: - Rows

std::size_t UMViewController::numberOfRowsInSection(platform::TableView&, std::size_t) {
    return umTV_ ? umTV_->promoterDatas().size() : 0;
}

std::shared_ptr<platform::TableViewCell> UMViewController::cellForRowAtIndexPath(platform::TableView&,
                                                                                 platform::IndexPath path) {
    const auto& promoters = umTV_->promoterDatas();
    static const platform::Dictionary kNone;
    // A row beyond the current data gets a cell built from an empty dictionary instead of a read
    // past the end.
    return umTV_->cellForPromoter(path.row < promoters.size() ? promoters[path.row].dictionary() : kNone);
}

double UMViewController::heightForRowAtIndexPath(platform::TableView&, platform::IndexPath) {
    return PromotionList::kRowHeight;
}

void UMViewController::didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) {
    // Done before the checks, so the row loses its highlight even when the tap leads nowhere.
    table.deselectRowAtIndexPath(path, true);
    if (!Tools::isNetworkAvailable()) {
        showNoNetworkToast();
        return;
    }
    const auto& promoters = umTV_->promoterDatas();
    // Checked before the event is sent, so a tap on a row without data is not counted as a click.
    if (path.row >= promoters.size()) return;
    platform::Analytics::sharedInstance()->event(kPromoterClickEvent);
    umTV_->didClickPromoterAtIndex(promoters[path.row].dictionary(), path.row);
}

// MARK: - Loading

void UMViewController::removeLoadingMaskView() {
    // Only takes the cover off the screen; the pointer stays, and a second call does no harm.
    if (loadingMaskView_) loadingMaskView_->removeFromSuperview();
}

// Turns the cover from loading to failed: the spinner is hidden, and the picture and the failure
// text take its place. It uses the cover's views without checks, so initUI must have run.
void UMViewController::loadDataFailed() {
    activityIndicator_->stopAnimating();
    activityIndicator_->setHidden(true);
    if (!noNetworkImageView_) {
        noNetworkImageView_ = platform::make<platform::ImageView>(PromotionList::noNetworkImage());
        const auto size = noNetworkImageView_->image() ? noNetworkImageView_->image()->size() : platform::Size{};
        // Centred across the cover: an image 100 wide on a cover 320 wide starts at x 110. The
        // flexible side margins keep it centred when the width changes.
        noNetworkImageView_->setFrame(
            {(loadingMaskView_->bounds().width() - size.width) / 2, 80, size.width, size.height});
        noNetworkImageView_->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin |
                                                 platform::AutoresizingFlexibleRightMargin);
    }
    loadingMaskView_->addSubview(noNetworkImageView_);
    loadingLabel_->setText(accounts::kPromotionFailedText);
}

void UMViewController::promotionListDidLoadPromoters(PromotionList& list, const platform::Array& promoters) {
    // An empty answer counts as a failure only while the list holds nothing at all. If rows from
    // earlier pages are there, it is handled as a normal end of loading and they stay.
    if (!promoters.empty()) {
        removeLoadingMaskView();
    } else if (list.promoterDatas().empty()) {
        list.setHeaderLoading(false);
        list.setFooterLoading(false);
        loadDataFailed();
        return;
    }
    pageArrived();
}

void UMViewController::promotionListDidFailToLoad(PromotionList& list, const platform::Error&) {
    // A failure after earlier pages keeps their rows on screen. pageArrived then closes the
    // refresh views, and puts the footer back if more pages remain so the user can pull again.
    if (list.promoterDatas().empty()) {
        list.setHeaderLoading(false);
        list.setFooterLoading(false);
        loadDataFailed();
        return;
    }
    pageArrived();
}

// The order matters. The flags drop before the refresh views are told that loading is over, and
// those views are told before they are replaced. The reload comes before the footer is added,
// since the footer's place depends on the content height.
void UMViewController::pageArrived() {
    umTV_->setHeaderLoading(false);
    umTV_->setFooterLoading(false);
    umTV_->reloadData();
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*umTV_);
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDataSourceDidFinishedLoading(*umTV_);
    addTableHeaderView();
    removeFooterView();
    if (hasNextPage()) addTableFooterView();
}

void UMViewController::scrollViewDidScroll(platform::ScrollView& scrollView) {
    // Both refresh views are null until the first pageArrived, and the footer is null again once
    // every page is loaded.
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDidScroll(scrollView);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDidScroll(scrollView);
}

void UMViewController::scrollViewDidEndDragging(platform::ScrollView& scrollView, bool) {
    if (refreshTableHeaderView_) refreshTableHeaderView_->vqRefreshScrollViewDidEndDragging(scrollView);
    if (refreshTableFooterView_) refreshTableFooterView_->vqRefreshScrollViewDidEndDragging(scrollView);
}

void UMViewController::showNoNetworkToast() {
    Tools::showToastInWindow(platform::Bundle::main()->localizedString(keys::kNoNetworkKey), kNoNetworkToastSeconds);
}

}  // namespace tavo
