/*
 * Hosts two child pages under one title bar and keeps the edit button, the tabs and the history's
 * edit mode in step. The history reports through its observer whether it can be edited, which
 * reaches canEditChanged; edit mode travels the other way, through setRecordsVCEditing, from the
 * button or a long press. Edit mode runs only while the history tab is shown, and the guards in
 * switchTag, setRecordsVCEditing and videoItemViewLongPressBegan together keep that true. The
 * title bar and tabs must be built before the history is observed, since the observer is called at
 * once and touches them.
 */
#include "app/discovery/cloud/CloudVideoViewController.h"

#include "app/accounts/LoginViewController.h"
#include "app/discovery/cloud/CloudKeys.h"
#include "app/discovery/cloud/PlayRecordViewController.h"
#include "app/discovery/cloud/VODListViewController.h"
#include "app/kit/ControlsUtil.h"
#include "app/kit/tiles/VideoTileKeys.h"
#include "app/services/AccountTools.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using namespace platform;

namespace {

const Color kCloudTitleGrey = Color::rgb255(92, 92, 92);
constexpr double kCloudPromptHeight = 28;

}  // namespace

CloudVideoViewController::~CloudVideoViewController() {
    watches_.clear();
    // The history page is shared and may outlive this screen, so its observer is taken off rather
    // than left behind.
    if (recordsVC_) recordsVC_->observeCanEdit(nullptr);
}

// Wraps a method as a button action that holds the screen weakly: a button the screen owns does
// not keep it alive, and a press after its end does nothing.
Control::Action CloudVideoViewController::action(void (CloudVideoViewController::*method)()) {
    return [weak = weakFromThis<CloudVideoViewController>(), method](Control&) {
        if (auto screen = weak.lock()) (screen.get()->*method)();
    };
}

void CloudVideoViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Color::whiteColor());
    initNavBar();
    initSelection();
    tag_ = 0;
    recordsVC_ = make<PlayRecordViewController>();
    addChildViewController(recordsVC_);
    view()->addSubview(recordsVC_->view());
    // Changes the page reported before this point found no observer; registering delivers the
    // current value straight away, so the edit button starts in the right state.
    recordsVC_->observeCanEdit([weak = weakFromThis<CloudVideoViewController>()](bool canEdit) {
        if (auto screen = weak.lock()) screen->canEditChanged(canEdit);
    });
    watches_.push_back(NotificationCenter::defaultCenter().addObserver(
        this, tiles::kVideoItemViewLongPressBegan, nullptr,
        [weak = weakFromThis<CloudVideoViewController>()](const Notification&) {
            if (auto screen = weak.lock()) screen->videoItemViewLongPressBegan();
        }));
}

void CloudVideoViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    if (AccountTools::isLogin()) {
        // Taken out of the view but kept, so that signing out later puts the same button back.
        if (loginPromptView_) loginPromptView_->removeFromSuperview();
        return;
    }
    if (!loginPromptView_) {
        // The prompt is 28 points high while a signed-out page moves down by only 13, so it
        // overlaps the page's top 15 points and has to lie in front of it.
        loginPromptView_ = ControlsUtil::buttonWithFrame(
            {0, statusBarOffset() + CloudPageBase::kPageTop, 320, kCloudPromptHeight}, cloud::kLoginPrompt,
            Font::boldSystemFont(12), kCloudTitleGrey, imageNamed("memory_bg"), imageNamed("memory_bg"), this,
            action(&CloudVideoViewController::login));
        loginPromptView_->setContentEdgeInsets({0, 0, 7, 0});
    }
    if (!loginPromptView_->superview()) view()->addSubview(loginPromptView_);
    view()->bringSubviewToFront(loginPromptView_.get());
}

void CloudVideoViewController::initNavBar() {
    navBar_ = CustomNavigationBar::initWithFrame({0, statusBarOffset(), 320, CustomNavigationBar::kHeight});
    navBar_->setBackgroundView(make<ImageView>(imageNamed("actionbar_bg")));
    navBar_->setLeftBtn(ControlsUtil::buttonWithFrame({0, 0, 40, 44}, imageNamed("actionbar_ic_back_normal"),
                                                      imageNamed("actionbar_ic_back_pressed.png"), this,
                                                      action(&CloudVideoViewController::leftButtonAction)));
    rightButton_ = ControlsUtil::buttonWithFrame({280, 0, 40, 44}, imageNamed("actionbar_site_normal"),
                                                 imageNamed("actionbar_shooting_site_press"), this,
                                                 action(&CloudVideoViewController::rightButtonAction));
    navBar_->setRightBtn(rightButton_);
    auto title = ControlsUtil::labelWithFrame({0, 0, 150, 44}, cloud::kCloudTitle, kCloudTitleGrey,
                                              Font::boldSystemFont(20), Color::clear());
    title->setTextAlignment(TextAlignment::Center);
    navBar_->setTitleView(title);
    view()->addSubview(navBar_);
}

void CloudVideoViewController::initSelection() {
    selectionForMovieView_ =
        make<View>(Rect{0, statusBarOffset() + CustomNavigationBar::kHeight, view()->bounds().width(), kTabBarHeight});
    selectionForMovieView_->setBackgroundColor(Color::whiteColor());
    struct Tab {
        const char* title;
        double x;
        int tag;
    };
    // On a bar 320 points wide the buttons cover 61 to 156 and 165 to 260, a gap of 9 with
    // near-equal margins.
    for (Tab tab : {Tab{cloud::kHistoryTab, 61, kHistoryTabTag}, Tab{cloud::kOnDemandTab, 165, kOnDemandTabTag}}) {
        auto button = ControlsUtil::buttonWithFrame({tab.x, 12, 95, 25}, tab.title, Font::boldSystemFont(12),
                                                    kCloudTitleGrey, imageNamed("btn_movie_sort_normal.png"),
                                                    imageNamed("btn_movie_sort_pressed.png"), this,
                                                    [weak = weakFromThis<CloudVideoViewController>()](Control& sender) {
                                                        // The sender tells which tab was pressed, which
                                                        // action() would drop; the cast holds because this
                                                        // handler is given only to the buttons made here.
                                                        if (auto screen = weak.lock())
                                                            screen->switchTag(static_cast<Button&>(sender));
                                                    });
        button->setTag(tab.tag);
        bool history = tab.tag == kHistoryTabTag;
        button->setSelected(history);
        // The tab on show takes no touches, so a second press cannot run switchTag for the page
        // already there.
        button->setUserInteractionEnabled(!history);
        selectionForMovieView_->addSubview(button);
    }
    view()->addSubview(selectionForMovieView_);
}

// Gives null when no button carries the tag; initSelection must have run before.
std::shared_ptr<Button> CloudVideoViewController::tabButton(int tag) const {
    return std::dynamic_pointer_cast<Button>(selectionForMovieView_->viewWithTag(tag));
}

void CloudVideoViewController::switchTag(Button& sender) {
    sender.setSelected(true);
    sender.setUserInteractionEnabled(false);
    bool history = sender.tag() == kHistoryTabTag;
    // Pressing tag 102 releases 101 and the reverse, so exactly one of the two is selected.
    if (auto other = tabButton(history ? kOnDemandTabTag : kHistoryTabTag)) {
        other->setSelected(false);
        other->setUserInteractionEnabled(true);
    }
    if (history) {
        tag_ = 0;
        recordsVC_->view()->setHidden(false);
        if (vodListVC_) vodListVC_->view()->setHidden(true);
        // The button edits the history alone, so it shows and hides with that page.
        rightButton_->setHidden(false);
        return;
    }
    // Sent on each switch to this tab, not just on the one that makes the page.
    Analytics::sharedInstance()->event(cloud::kOnDemandEvent);
    if (!vodListVC_) {
        vodListVC_ = make<VODListViewController>();
        vodListVC_->view()->setHidden(true);
        addChildViewController(vodListVC_);
        view()->addSubview(vodListVC_->view());
        // The page just added lies on top and would cover the prompt until the screen's next
        // appearance.
        if (loginPromptView_) view()->bringSubviewToFront(loginPromptView_.get());
        // Added to a screen already shown, it appears (and loads) now; later switches only
        // show it again, and the screen's next appearance reloads it.
        vodListVC_->beginAppearanceTransition(true, false);
        vodListVC_->endAppearanceTransition();
    }
    tag_ = 1;
    recordsVC_->view()->setHidden(true);
    vodListVC_->view()->setHidden(false);
    rightButton_->setHidden(true);
}

std::vector<std::shared_ptr<ViewController>> CloudVideoViewController::appearanceChildren() const {
    std::vector<std::shared_ptr<ViewController>> pages;
    // The history comes first; the on-demand list joins once a first switch has made it.
    if (recordsVC_) pages.push_back(recordsVC_);
    if (vodListVC_) pages.push_back(vodListVC_);
    return pages;
}

// The single way in and out of edit mode: the flag, the button's two pictures, the page's tiles
// and the tab lock change together.
void CloudVideoViewController::setRecordsVCEditing(bool editing) {
    recordsVCEditing_ = editing;
    rightButton_->setImage(imageNamed(editing ? "actionbar_shooting_complete_normal" : "actionbar_site_normal"),
                           ControlStateNormal);
    rightButton_->setImage(imageNamed(editing ? "actionbar_shooting_complete_press" : "actionbar_shooting_site_press"),
                           ControlStateHighlighted);
    recordsVC_->setEditing(editing);
    // Locking the other tab keeps the history from being hidden while it is edited. Unlocking is
    // right too, because edit mode ends with the history still on show.
    if (auto onDemand = tabButton(kOnDemandTabTag)) onDemand->setUserInteractionEnabled(!editing);
}

void CloudVideoViewController::rightButtonAction() { setRecordsVCEditing(!recordsVCEditing_); }

void CloudVideoViewController::leftButtonAction() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void CloudVideoViewController::videoItemViewLongPressBegan() {
    // The notice does not say which page's tile was pressed, so a hidden history ignores it; a
    // press during editing changes nothing.
    if (!recordsVCEditing_ && recordsVC_ && !recordsVC_->view()->isHidden()) setRecordsVCEditing(true);
}

void CloudVideoViewController::canEditChanged(bool canEdit) {
    // Dimmed as well as deaf, as the favourites' edit button: an empty history offers no edit.
    rightButton_->setUserInteractionEnabled(canEdit);
    rightButton_->setEnabled(canEdit);
    // Deleting the last record arrives here. The button is already disabled by then, so edit mode
    // must be ended for the user, which also frees the on-demand tab.
    if (!canEdit && recordsVCEditing_) setRecordsVCEditing(false);
}

void CloudVideoViewController::login() { LoginViewController::presentLogin(); }

}  // namespace tavo
