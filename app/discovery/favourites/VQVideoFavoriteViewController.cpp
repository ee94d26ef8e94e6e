/*
 * Sets up the favourites screen: a navigation bar with back and edit buttons, and below it the
 * list that loads and shows the videos. The list reports back through its delegate when edit mode
 * should change, when editing is possible, and when a video is to be played. The edit button and
 * the list's requests meet in one method, so icon, tag and table change together. Appearing and
 * disappearing are passed on to the list, which relies on them to notice missed answers.
 */
#include "app/discovery/favourites/VQVideoFavoriteViewController.h"

#include "app/discovery/cloud/CloudKeys.h"
#include "app/discovery/favourites/VQFavoriteTableView.h"
#include "app/kit/AppContext.h"
#include "app/kit/ControlsUtil.h"
#include "app/services/Tools.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace tavo {

using namespace platform;

namespace {

const Color kFavouritesTitleGrey = Color::rgb255(92, 92, 92);
constexpr double kFavouritesEditButtonX = 274;

}  // namespace

void VQVideoFavoriteViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Color::whiteColor());
    // The handlers are kept by controls and a recognizer that this screen's own view holds; a
    // strong reference in them would keep the screen alive after it is popped.
    std::weak_ptr<VQVideoFavoriteViewController> weak = weakFromThis<VQVideoFavoriteViewController>();
    // Accepts arguments of different kinds, so one handler serves both the back button and the
    // swipe.
    auto back = [weak](auto&...) {
        if (auto screen = weak.lock()) screen->backToPreNav();
    };

    double top = Tools::deltas();
    navgationBar_ = CustomNavigationBar::initWithFrame({0, top, 320, CustomNavigationBar::kHeight});
    navgationBar_->setBackgroundView(make<ImageView>(imageNamed("actionbar_bg")));
    navgationBar_->setNormalImage(imageNamed("actionbar_ic_back_normal"), imageNamed("actionbar_ic_back_pressed.png"),
                                  "left", this, back);
    auto title = ControlsUtil::labelWithFrame({0, 0, 150, CustomNavigationBar::kHeight}, cloud::kFavouritesTitle,
                                              kFavouritesTitleGrey, Font::boldSystemFont(20), Color::clear());
    title->setTextAlignment(TextAlignment::Center);
    navgationBar_->setTitleView(title);
    view()->addSubview(navgationBar_);
    auto swipe = make<SwipeGestureRecognizer>();
    swipe->direction = SwipeDirectionRight;
    swipe->addTarget(back);
    view()->addGestureRecognizer(swipe);

    double listTop = top + CustomNavigationBar::kHeight;
    videoTableView_ = VQFavoriteTableView::sharedFavoriteTableView();
    // The delegate is set before refreshData starts the first load, so the list already has a
    // screen to report to.
    videoTableView_->setDelegate(weakFromThis<VQVideoFavoriteViewController>());
    videoTableView_->layoutSubviewsWithFrame(
        {0, listTop, view()->bounds().width(), view()->bounds().height() - listTop});
    view()->addSubview(videoTableView_);
    videoTableView_->refreshData();

    auto normal = imageNamed("actionbar_site_normal");
    // The button takes the size of its picture; if the image cannot be loaded, a fixed size keeps
    // it from having no area to tap.
    Size size = normal ? normal->size() : Size{40, CustomNavigationBar::kHeight};
    editButton_ =
        ControlsUtil::buttonWithFrame({kFavouritesEditButtonX, 0, size.width, size.height}, normal,
                                      imageNamed("actionbar_shooting_site_press"), this, [weak](Control& sender) {
                                          if (auto screen = weak.lock())
                                              screen->changeEditStatusWithBtn(static_cast<Button&>(sender));
                                      });
    editButton_->setTag(kEditTag);
    navgationBar_->setRightBtn(editButton_);
}

void VQVideoFavoriteViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    // The list is made in viewDidLoad, which has to run before this.
    videoTableView_->viewWillAppear();
}

void VQVideoFavoriteViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    videoTableView_->viewWillDisappear();
}

void VQVideoFavoriteViewController::backToPreNav() {
    // Does nothing when the screen is not inside a navigation controller.
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// The button's tag is the record of the mode: it names what the next tap does, kEditTag to start
// editing and kDoneTag to finish. Changing the table's mode without going through here would leave
// button and rows disagreeing.
void VQVideoFavoriteViewController::showEditState(bool edit) {
    editButton_->setTag(edit ? kDoneTag : kEditTag);
    editButton_->setImage(imageNamed(edit ? "actionbar_shooting_complete_normal" : "actionbar_site_normal"),
                          ControlStateNormal);
    editButton_->setImage(imageNamed(edit ? "actionbar_shooting_complete_press" : "actionbar_shooting_site_press"),
                          ControlStateHighlighted);
    videoTableView_->setEdit(edit);
}

// A tap while the tag is kEditTag turns editing on and sets kDoneTag, so the following tap turns
// it off again.
void VQVideoFavoriteViewController::changeEditStatusWithBtn(Button& button) { showEditState(button.tag() == kEditTag); }

// Called by the list: with true on a long press, with false when the last favourite has been
// removed.
void VQVideoFavoriteViewController::statusChangeToEdit(bool edit) { showEditState(edit); }

void VQVideoFavoriteViewController::changeEditBtnUserinterfaceEnable(bool enable) {
    // Disabled, not only deaf: the button dims, so an empty list does not offer an edit
    // that does nothing.
    editButton_->setUserInteractionEnabled(enable);
    editButton_->setEnabled(enable);
}

void VQVideoFavoriteViewController::playWithVideos(const std::vector<std::shared_ptr<Video>>& videos,
                                                   std::int32_t index, std::int32_t totalCount) {
    // The index must point into the loaded videos, not into the total, which may be larger: with
    // 30 loaded of 75, valid indexes run from 0 to 29.
    if (index < 0 || index >= static_cast<std::int32_t>(videos.size())) return;
    if (auto app = AppContext::shared())
        app->playVideo(videos[index], sharedFromThis<VQVideoFavoriteViewController>(), index,
                       AppContext::PlayList(videos), totalCount, kFavouritesListKind);
}

}  // namespace tavo
