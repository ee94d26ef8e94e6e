/*
 * Builds a topic's screen in code and links its title bar, topic table, comment overlay and the
 * shared share panel. viewDidLoad makes the bar before the share button and the table, since the
 * later steps use it or sit below it. Sharing runs through pauseForShare, which records whether
 * the video engine was running, and dismissView reads that record to decide whether to resume.
 * Button handlers hold weak references, so a tap that arrives after the screen has gone does
 * nothing.
 */
#include "app/topics/VQTopicNewDetailViewController.h"

#include "app/accounts/ShareViewManager.h"
#include "app/kit/AppContext.h"
#include "app/kit/ViewControllerStack.h"
#include "app/player/VideoPlayer.h"
#include "app/recording/camera/VQCameraViewController.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/topics/TopicsTexts.h"
#include "platform/graphics/BundleImages.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

namespace tavo {

using namespace platform;

namespace {

// Collect is tested first, so an item that answers yes to both counts as a collect topic. A null
// item, or one that is neither, gives 0.
int topicVideoTypeOf(const VQTopicItem* item) {
    if (item && item->isCollectTopic()) return VQTopicDetailInfoTableView::kCollectTopic;
    if (item && item->isDiscussionTopic()) return VQTopicDetailInfoTableView::kDiscussionTopic;
    return 0;
}

}  // namespace

// The overlay may be held elsewhere for longer than this screen, so its link back is cut here.
VQTopicNewDetailViewController::~VQTopicNewDetailViewController() {
    if (commentV_) commentV_->setCommentDelegate({});
}

// The event is logged before the navigation check, so a press counts even when no camera can be
// shown. The camera gets its topic id before it goes on the stack and is presented.
void VQTopicNewDetailViewController::presentCamera(const MaybeText& topicId) {
    Analytics::sharedInstance()->event("addVideoToTopicButtonPressed");
    auto app = AppContext::shared();
    auto navigation = app ? app->rootNavigationController() : nullptr;
    if (!navigation) return;
    auto camera = make<VQCameraViewController>();
    camera->setTopicId(topicId);
    app->stack()->pushViewController(camera);
    navigation->presentViewController(camera, true);
}

bool VQTopicNewDetailViewController::handleBack() {
    // When a share panel was closed, the short circuit skips the base handling, so one back press
    // closes the panel and leaves the screen in place.
    return ShareViewManager::sharedInstance()->closePanelOver(*this) || VQBaseViewController::handleBack();
}

void VQTopicNewDetailViewController::viewDidLoad() {
    VQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(Color::whiteColor());
    initNavgationBarView();
    initNavigatorRightItem();
    initTopicDetailView();
    // The topic id is stored before the table loads and refreshes. An item without an id leaves
    // the stored value untouched.
    if (topicItem_ && topicItem_->topic_id()) StorageTools::saveValueWithKey("topic_id", *topicItem_->topic_id());
    topicView_->viewDidLoad();
    topicView_->refreshData();
}

void VQTopicNewDetailViewController::initNavgationBarView() {
    navgationBar_ = VQNavgationBarView::sharedNavgationBarView();
    // Without a shared bar a plain one takes its place. Its label and buttons may be null, which
    // is why each is checked before use.
    if (!navgationBar_) {
        navgationBar_ = make<VQNavgationBarView>();
        navgationBar_->setFrame({0, 0, view()->bounds().width(), kBarHeight});
    }
    const Rect frame = navgationBar_->frame();
    // Moves the bar down by the offset from Tools::deltas(), the same offset that
    // initTopicDetailView uses to place the table under it.
    navgationBar_->setFrame({0, Tools::deltas(), frame.width(), frame.height()});
    if (navgationBar_->titleLabel()) navgationBar_->titleLabel()->setText(topics::kDetailTitle);
    if (navgationBar_->backBtn())
        navgationBar_->backBtn()->addTarget(
            this,
            [weak = weakFromThis<VQTopicNewDetailViewController>()](Control& sender) {
                if (auto self = weak.lock()) self->backToPreNav(&sender);
            },
            ControlEventTouchUpInside);
    view()->addSubview(navgationBar_);

    scrollTopBtn_ = make<Button>(Rect{50, 0, 200, 33});
    scrollTopBtn_->setBackgroundColor(Color::clear());
    scrollTopBtn_->addTarget(
        this,
        [weak = weakFromThis<VQTopicNewDetailViewController>()](Control&) {
            if (auto self = weak.lock()) self->didClickScrollToTopBtn();
        },
        ControlEventTouchUpInside);
    navgationBar_->addSubview(scrollTopBtn_);

    // Added after scrollTopBtn_, so it lies on top where the two overlap, from x 240 to 250, and
    // takes the taps there.
    cameraBtn_ = make<Button>(Rect{240, 0, 40, kBarHeight});
    cameraBtn_->setBackgroundImage(imageNamed("actionbar_ic_shooting_normal"), ControlStateNormal);
    cameraBtn_->setBackgroundImage(imageNamed("actionbar_ic_shooting_pressed"), ControlStateHighlighted);
    cameraBtn_->addTarget(
        this,
        [weak = weakFromThis<VQTopicNewDetailViewController>()](Control&) {
            if (auto self = weak.lock()) self->didClickCameraBtn();
        },
        ControlEventTouchUpInside);
    cameraBtn_->setHidden(true);
    navgationBar_->addSubview(cameraBtn_);
}

void VQTopicNewDetailViewController::initNavigatorRightItem() {
    const auto& share = navgationBar_->rightBtn();
    if (!share) return;
    auto normal = imageNamed("actionbar_ic_share_normal@2x");
    // The button takes the size of its image; if the image is missing it becomes a 44 by 44
    // square, so it can still be tapped.
    const Size size = normal ? normal->size() : Size{kBarHeight, kBarHeight};
    share->setFrame({274, 0, size.width, size.height});
    share->setTitle("");
    share->setBackgroundImage(normal, ControlStateNormal);
    share->setBackgroundImage(imageNamed("actionbar_ic_share_pressed@2x"), ControlStateHighlighted);
    share->setHidden(false);
    share->addTarget(
        this,
        [weak = weakFromThis<VQTopicNewDetailViewController>()](Control&) {
            if (auto self = weak.lock()) self->shareTopic();
        },
        ControlEventTouchUpInside);
}

void VQTopicNewDetailViewController::initTopicDetailView() {
    // A table that already exists is kept, so a later call neither adds a second one nor passes on
    // a changed topic.
    if (topicView_) return;
    topicView_ = make<VQTopicDetailInfoTableView>();
    // The table gets its parent, delegate, type and topic before it joins the view and is laid
    // out. The type is worked out from the same item that is set on the next line.
    topicView_->bindParentViewController(weakFromThis<VQTopicNewDetailViewController>());
    topicView_->setTopicTableDelegate(weakFromThis<VQTopicNewDetailViewController>());
    topicView_->setTopicVideoType(topicVideoTypeOf(topicItem_.get()));
    topicView_->setTopicItem(topicItem_);
    view()->addSubview(topicView_);
    const double offset = Tools::deltas();
    const Rect bounds = view()->bounds();
    // The table fills what the offset and the bar leave free. With an offset of 20 in a view of
    // 320 by 480, it starts at y 64 and is 416 high.
    topicView_->layoutSubviewsWithFrame(
        {0, offset + kBarHeight, bounds.width(), bounds.height() - kBarHeight - offset});
}

void VQTopicNewDetailViewController::viewWillAppear(bool animated) {
    VQBaseViewController::viewWillAppear(animated);
    auto& application = Application::shared();
    application.setStatusBarStyle(StatusBarStyle::BlackOpaque);
    application.setStatusBarHidden(false, false);
    if (topicView_) topicView_->viewWillAppear();
    // The share manager is one object for the whole process, so the screen registers itself again
    // at each appearance in case another screen took it over meanwhile.
    auto share = ShareViewManager::sharedInstance();
    share->initWithViewController(sharedFromThis<VQTopicNewDetailViewController>(), ShareViewManager::kTypeTopic);
    share->setDelegate(weakFromThis<VQTopicNewDetailViewController>());
}

void VQTopicNewDetailViewController::viewDidAppear(bool animated) {
    VQBaseViewController::viewDidAppear(animated);
    if (!navgationBar_) return;
    const Rect frame = navgationBar_->frame();
    // Only the height is forced back to kBarHeight; position and width stay as they are.
    navgationBar_->setFrame({frame.x(), frame.y(), frame.width(), kBarHeight});
}

void VQTopicNewDetailViewController::viewWillDisappear(bool animated) {
    VQBaseViewController::viewWillDisappear(animated);
    // Lets the device sleep again, since the player may have kept it awake during playback.
    Application::shared().setIdleTimerDisabled(false);
    if (commentV_) commentV_->setCommentDelegate({});
    if (topicView_) topicView_->viewWillDisappear();
}

void VQTopicNewDetailViewController::didClickCameraBtn() {
    presentCamera(topicItem_ ? topicItem_->topic_id() : std::nullopt);
}

void VQTopicNewDetailViewController::didClickScrollToTopBtn() {
    // Asking for a 1 by 1 rectangle at the content's origin scrolls the list to its top.
    if (topicView_ && topicView_->videoTableView())
        topicView_->videoTableView()->scrollRectToVisible({0, 0, 1, 1}, true);
}

void VQTopicNewDetailViewController::backToPreNav(View*) {
    // The table is told of the exit before the pop starts, which sets this apart from a mere
    // disappearance. The application's root navigation is preferred; the screen's own is used only
    // when there is no application context.
    if (topicView_) topicView_->viewWillExit();
    auto app = AppContext::shared();
    auto navigation = app ? app->rootNavigationController() : navigationController();
    if (navigation) navigation->popViewController(true);
}

void VQTopicNewDetailViewController::setNavigationBarCameraButtonHidden(bool hidden) {
    if (cameraBtn_) cameraBtn_->setHidden(hidden);
}

void VQTopicNewDetailViewController::setNavigationBarTitle(const std::string& title) {
    if (navgationBar_ && navgationBar_->titleLabel()) navgationBar_->titleLabel()->setText(title);
}

void VQTopicNewDetailViewController::setNavigationBarTitleLabelFrame(const Rect& frame) {
    if (navgationBar_ && navgationBar_->titleLabel()) navgationBar_->titleLabel()->setFrame(frame);
}

// Sharing.

void VQTopicNewDetailViewController::pauseForShare() {
    auto engine = VideoPlayer::sharedInstance();
    const int state = engine->state();
    // Loading and fetching the address count as running, so a video still on its way is paused too
    // and resumes afterwards. In any other state, such as a pause by the user, the flag becomes
    // true and dismissView leaves the engine alone.
    if (state == VideoPlayer::kPlaying || state == VideoPlayer::kLoading || state == VideoPlayer::kGettingUrl) {
        isPauseBeforeComment_ = false;
        engine->pause();
    } else {
        isPauseBeforeComment_ = true;
    }
}

void VQTopicNewDetailViewController::shareTopic() {
    // Checked before pauseForShare, so a refused share does not interrupt the video.
    if (!Tools::isNetworkAvailable()) {
        Tools::showToastInWindow(keys::kNoNetworkToast);
        return;
    }
    pauseForShare();
    if (topicItem_ && topicItem_->img() && !topicItem_->img()->empty())
        RemoteImageLoader::sharedInstance()->prefetch({*topicItem_->img()});
    auto share = ShareViewManager::sharedInstance();
    share->setShareViewManagerType(ShareViewManager::kTypeTopic);
    share->addShareView();
}

void VQTopicNewDetailViewController::shareWithVideo(const std::shared_ptr<Video>& video) {
    pauseForShare();
    // Stored before the panel is added, because the video is not passed to the manager, which has
    // to ask for it through shareVideo().
    shareVideoT_ = video;
    auto share = ShareViewManager::sharedInstance();
    share->setShareViewManagerType(ShareViewManager::kTypeVideo);
    share->addShareView();
}

void VQTopicNewDetailViewController::dismissView() {
    if (!isPauseBeforeComment_) VideoPlayer::sharedInstance()->play();
}

// Comments.

void VQTopicNewDetailViewController::commentWithVideo(const std::shared_ptr<Video>& video) {
    if (commentV_) {
        // The old overlay is detached before it is removed, so nothing it sends on its way out can
        // reach disappear() and act on its successor.
        commentV_->setCommentDelegate({});
        commentV_->removeFromSuperview();
        commentV_.reset();
    }
    // The overlay answers its own buttons, so it is its own interface file's owner.
    commentV_ = VQTopicCommentView::load();
    view()->addSubview(commentV_);
    // The overlay gets its video before viewWillAppear, so it knows what it shows when it starts.
    commentV_->setVideo(video);
    commentV_->setCommentDelegate(weakFromThis<VQTopicNewDetailViewController>());
    commentV_->viewWillAppear();
}

void VQTopicNewDetailViewController::disappear() {
    if (!commentV_) return;
    commentV_->removeFromSuperview();
    commentV_.reset();
}

}  // namespace tavo
