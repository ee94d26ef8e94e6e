#pragma once
// The featured-apps page: under its title bar a banner that advertises another application
// of the same maker (with an install button), and below it the app-promotion list with a
// loading cover, pull-down refresh and pull-up load-more. Pushed on the root navigation
// controller; portrait only. Main thread.
//
// A store sheet that finishes pops the application's modal stack only when the sheet is
// the stack's top: the list opens store pages through the URL opener, so the stack's top
// is usually some other screen, and popping it would lose that screen's record.

#include <memory>

#include "app/accounts/PromotionList.h"
#include "app/kit/VQBaseViewController.h"
#include "app/kit/VQNavgationBarView.h"
#include "app/kit/VQRefreshTableDelegate.h"
#include "app/kit/VQRefreshTableFooterView.h"
#include "app/kit/VQRefreshTableHeaderView.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tavo {

class UMViewController : public VQBaseViewController,
                         public platform::TableViewDataSource,
                         public platform::TableViewDelegate,
                         public PromotionListDataLoadDelegate,
                         public VQRefreshTableDelegate {
    TAVO_OBJECT(UMViewController, VQBaseViewController)
public:
    static constexpr const char* kPromoterClickEvent = "promoterClick";

    UMViewController() = default;
    ~UMViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initNavgationBarView();
    void backToPreNav();
    // The banner's install button: the advertised application when it is on the device,
    // else its store page.
    void showAppTavoDetail();
    // A store sheet the page presented has finished.
    // Kept for callers to come; nothing in the app calls it yet.
    void productViewControllerDidFinish(const std::shared_ptr<platform::ViewController>& storeSheet);
    void initUI();

    void vqRefreshTableHeaderDidTriggerRefresh(platform::View& view) override;
    bool vqRefreshTableHeaderDataSourceIsLoading(platform::View& view) override;
    void addTableHeaderView();
    void removeFooterView();
    void addTableFooterView();
    bool hasNextPage() const;

    std::size_t numberOfRowsInSection(platform::TableView& table, std::size_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAtIndexPath(platform::TableView& table,
                                                                   platform::IndexPath path) override;
    double heightForRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;
    void didSelectRowAtIndexPath(platform::TableView& table, platform::IndexPath path) override;

    void removeLoadingMaskView();
    void loadDataFailed();
    void promotionListDidLoadPromoters(PromotionList& list, const platform::Array& promoters) override;
    void promotionListDidFailToLoad(PromotionList& list, const platform::Error& error) override;
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView& scrollView, bool willDecelerate) override;

    const std::shared_ptr<PromotionList>& umTV() const { return umTV_; }
    const std::shared_ptr<VQNavgationBarView>& navgationBar() const { return navgationBar_; }
    const std::shared_ptr<platform::ImageView>& recommandImageView() const { return recommandImageView_; }
    const std::shared_ptr<platform::Button>& installBtn() const { return installBtn_; }
    const std::shared_ptr<VQRefreshTableFooterView>& refreshTableFooterView() const { return refreshTableFooterView_; }
    const std::shared_ptr<VQRefreshTableHeaderView>& refreshTableHeaderView() const { return refreshTableHeaderView_; }
    const std::shared_ptr<platform::View>& loadingMaskView() const { return loadingMaskView_; }
    const std::shared_ptr<platform::Label>& loadingLabel() const { return loadingLabel_; }
    const std::shared_ptr<platform::ImageView>& noNetworkImageView() const { return noNetworkImageView_; }

private:
    void pageArrived();
    static void showNoNetworkToast();

    std::shared_ptr<PromotionList> umTV_;  // owned through the view, as all views below; main thread
    std::shared_ptr<VQNavgationBarView> navgationBar_;
    std::shared_ptr<platform::ImageView> recommandImageView_;
    std::shared_ptr<platform::Button> installBtn_;
    std::shared_ptr<VQRefreshTableFooterView> refreshTableFooterView_;
    std::shared_ptr<VQRefreshTableHeaderView> refreshTableHeaderView_;
    std::shared_ptr<platform::View> loadingMaskView_;
    std::shared_ptr<platform::Label> loadingLabel_;
    std::shared_ptr<platform::ActivityIndicatorView> activityIndicator_;
    std::shared_ptr<platform::ImageView> noNetworkImageView_;  // made on the first failure
};

}  // namespace tavo
