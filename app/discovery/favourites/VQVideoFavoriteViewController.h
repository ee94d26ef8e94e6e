#pragma once
// The favourites page ("收藏"): a title bar with a way back (also a rightward swipe) and an
// edit button, over the favourites list. The edit button's tag says its state: 1000 shows
// "edit", 1001 "done". Main thread.

#include <memory>

#include "app/discovery/favourites/VQFavoriteBaseTableViewDelegate.h"
#include "app/kit/CustomNavigationBar.h"
#include "app/kit/VQBaseViewController.h"
#include "platform/ui/Button.h"

namespace tavo {

class VQFavoriteTableView;

class VQVideoFavoriteViewController : public VQBaseViewController, public VQFavoriteBaseTableViewDelegate {
    TAVO_OBJECT(VQVideoFavoriteViewController, VQBaseViewController)
public:
    static constexpr int kEditTag = 1000;
    static constexpr int kDoneTag = 1001;
    // The list kind the player reports for favourites.
    static constexpr int kFavouritesListKind = 6;

    VQVideoFavoriteViewController() = default;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backToPreNav();
    void changeEditStatusWithBtn(platform::Button& button);

    void playWithVideos(const std::vector<std::shared_ptr<Video>>& videos, std::int32_t index,
                        std::int32_t totalCount) override;
    void statusChangeToEdit(bool edit) override;
    void changeEditBtnUserinterfaceEnable(bool enable) override;

    const std::shared_ptr<CustomNavigationBar>& navgationBar() const { return navgationBar_; }
    const std::shared_ptr<VQFavoriteTableView>& videoTableView() const { return videoTableView_; }
    const std::shared_ptr<platform::Button>& editButton() const { return editButton_; }

private:
    void showEditState(bool edit);

    std::shared_ptr<CustomNavigationBar> navgationBar_;    // owned subview
    std::shared_ptr<VQFavoriteTableView> videoTableView_;  // owned subview
    std::shared_ptr<platform::Button> editButton_;         // the bar's right button
};

}  // namespace tavo
