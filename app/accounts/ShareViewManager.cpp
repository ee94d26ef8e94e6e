/*
 * Runs the share flow from the choice of a target to its result. A screen is bound with
 * initWithViewController, a panel is shown over it, and a tap on a target hands the screen's
 * current video or topic to the bridge or the Moxtel client. A web share first comes back with a
 * sign-in answer, which fills and shows the text panel; the final answer shows a toast and, in
 * most cases, closes the panel. shareViewManagerUIType_ records which panel is up and decides what
 * is closed or shown again, so showing and dismissing must keep it current.
 */
#include "app/accounts/ShareViewManager.h"

#include "app/accounts/AccountKeys.h"
#include "app/accounts/LoginKeys.h"
#include "app/accounts/MoxtSSOShareManager.h"
#include "app/accounts/ShareContentView.h"
#include "app/accounts/ShareView.h"
#include "app/accounts/ThirdSDKManager.h"
#include "app/kit/ShellKeys.h"
#include "app/player/VideoPlayer.h"
#include "app/records/VQTopicItem.h"
#include "app/services/AlertPresenter.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace tavo {

namespace {

constexpr std::string_view kInterfaceName = "ShareView";
constexpr std::string_view kFullScreenPlayer = "VQFullScreenViewController";
constexpr int kMoxtelToNetwork = 1;
constexpr int kMoxtelToFriend = 0;
// Failure codes. Each failure callback tests only those it has a toast for and treats the rest as
// a general failure.
constexpr int kCancelled = -1;
constexpr int kTooOften = -3;
constexpr int kNotInstalled = -6;

constexpr std::string_view kShareEvent = "share";
constexpr std::string_view kMoxtelStoreSetting = "outside.moxtel.storeUrl";

std::string shareLocalized(std::string_view key) { return platform::Bundle::main()->localizedString(key); }

std::shared_ptr<ThirdSDKManager> bridge() { return ThirdSDKManager::sharedInstance(); }

}  // namespace

std::shared_ptr<ShareViewManager> ShareViewManager::sharedInstance() {
    auto manager = platform::sharedInstance<ShareViewManager>();
    // Setup runs after creation and not in a constructor, because init hands out weak pointers to
    // this object, and those need a shared owner to exist.
    if (!manager->initialised_) manager->init();
    return manager;
}

void ShareViewManager::init() {
    // Set first, so that a call to sharedInstance from within init returns the manager instead of
    // starting the setup again.
    initialised_ = true;
    actions_.bindAction("disMissShareView:", [this](platform::View* s) { disMissShareView(s); });
    actions_.bindAction("disMissShareContentView:", [this](platform::View* s) { disMissShareContentView(s); });
    actions_.bindAction("qqButtonPressed:", [this](platform::View* s) { qqButtonPressed(s); });
    actions_.bindAction("weixinButtonPressed:", [this](platform::View* s) { weixinButtonPressed(s); });
    actions_.bindAction("weixinFriendsButtonPressed:", [this](platform::View* s) { weixinFriendsButtonPressed(s); });
    actions_.bindAction("weiboButtonPressed:", [this](platform::View* s) { weiboButtonPressed(s); });
    actions_.bindAction("moxtelButtonPressed:", [this](platform::View* s) { moxtelButtonPressed(s); });
    actions_.bindAction("moxtelBuddyShareButtonPressed:",
                        [this](platform::View* s) { moxtelBuddyShareButtonPressed(s); });
    actions_.bindAction("shareContentViewShareButtonPressed:",
                        [this](platform::View* s) { shareContentViewShareButtonPressed(s); });
    addNotificationObserver();
    shareViewManagerUIType_ = kNoPanel;
    MoxtSSOShareManager::sharedInstance();  // registers the network's share component
}

// The panels are built the first time one is shown, not at launch: most runs never share,
// and their pictures and texts cost the first frame tens of milliseconds.
void ShareViewManager::loadPanelsOnce() {
    if (panelsLoaded_) return;
    // Set before loading, so a failed load is not tried again. The panels then stay null, which is
    // why their users test them.
    panelsLoaded_ = true;
    loadPanels();
    // A screen may have been bound before the panels existed; its frame was only remembered then
    // and is applied now.
    if (panelFrame_) fitPanels();
}

void ShareViewManager::loadPanels() {
    // The panels are their own outlets' owners; their buttons forward to this flow.
    auto objects = platform::InterfaceLoader::load(kInterfaceName, nullptr);
    if (!objects) {
        platform::logError("share", "the share panels could not be loaded: " + objects.error().message);
        return;
    }
    const std::weak_ptr<platform::InterfaceOwner> self = sharedFromThis<ShareViewManager>();
    // The panels are told apart by type and not by position, so the order of the objects in the
    // interface file does not matter.
    for (const auto& object : *objects) {
        if (auto target = std::dynamic_pointer_cast<ShareView>(object)) {
            shareView_ = target;
            shareView_->setActionTarget(self);
        } else if (auto text = std::dynamic_pointer_cast<ShareContentView>(object)) {
            shareContentView_ = text;
            shareContentView_->setActionTarget(self);
        }
    }
}

bool ShareViewManager::setOutlet(const std::string&, const std::shared_ptr<platform::View>&) { return false; }

platform::InterfaceAction ShareViewManager::actionNamed(std::string_view name) { return actions_.action(name); }

void ShareViewManager::addNotificationObserver() {
    // Dropping the old subscriptions first keeps a repeated call from handling each notification
    // twice.
    removeNotificationObserver();
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<ShareViewManager> weak = sharedFromThis<ShareViewManager>();
    becomeActive_ = center.addObserver(this, platform::kApplicationDidBecomeActiveNotification, nullptr,
                                       [weak](const platform::Notification&) {
                                           if (auto self = weak.lock()) self->notifyBecomeActive();
                                       });
    moxtelShareBack_ =
        center.addObserver(this, shell::kMoxtSSOShareBackNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->receivedMoxtSSOShareBack();
        });
}

void ShareViewManager::removeNotificationObserver() {
    becomeActive_ = {};
    moxtelShareBack_ = {};
}

void ShareViewManager::initWithViewController(const std::shared_ptr<platform::ViewController>& controller, int type) {
    shareViewManagerType_ = type;
    controller_ = controller;
    platform::Rect frame;
    if (controller && controller->isKindOfClass(kFullScreenPlayer)) {
        // The width picks the layout in ShareView::freshUI, where 568 and 480 each have one. With
        // the height of 320 the panel of 115 starts at 205.
        frame = {0, 0, platform::Screen::landscapeSize().width, 320};
    } else {
        const double height = platform::Screen::bounds().height() == 568 ? 548 : 460;
        frame = {0, 0, 320, height + Tools::deltas()};
    }
    panelFrame_ = frame;
    if (panelsLoaded_) fitPanels();
    // Moves a panel that is already up onto the newly bound screen. The target panel goes through
    // addShareViewForExit, since addShareView would overwrite the player state remembered earlier.
    if (shareViewManagerUIType_ == kTextPanel)
        addShareContentView();
    else if (shareViewManagerUIType_ == kTargetPanel)
        addShareViewForExit();
}

void ShareViewManager::fitPanels() {
    // The casts give both panels one common type for the list. The frame must be set by now:
    // loadPanelsOnce tests for it, and initWithViewController has just stored it.
    for (platform::View* panel :
         {static_cast<platform::View*>(shareView_.get()), static_cast<platform::View*>(shareContentView_.get())})
        if (panel) panel->setFrame(*panelFrame_);
    // Comes after the frames, since ShareView lays itself out from its current bounds.
    if (shareView_) shareView_->freshUI();
    if (shareContentView_) shareContentView_->freshUI();
}

void ShareViewManager::addShareView() {
    // Remembered before the panel goes up. Callers that must keep the earlier value use
    // addShareViewForExit directly.
    playerState_ = VideoPlayer::sharedInstance()->state();
    addShareViewForExit();
}

void ShareViewManager::addShareViewForExit() {
    loadPanelsOnce();
    showPanel(shareView_, kTargetPanel);
}

void ShareViewManager::addShareContentView() {
    loadPanelsOnce();
    // An earlier share may have left the button disabled, so each showing starts with it ready.
    if (shareContentView_ && shareContentView_->shareButton()) shareContentView_->shareButton()->setEnabled(true);
    if (shareView_) shareView_->removeFromSuperview();
    showPanel(shareContentView_, kTextPanel);
}

void ShareViewManager::showPanel(const std::shared_ptr<platform::View>& panel, int uiType) {
    if (panel) panel->removeFromSuperview();
    shareViewManagerUIType_ = uiType;
    // Taking the delegate place at each showing directs the bridge's answers here; closed() gives
    // it back.
    bridge()->setDelegate(sharedFromThis<ShareViewManager>());
    auto screen = controller();
    if (panel && screen) screen->view()->addSubview(panel);
}

void ShareViewManager::disMissShareView(platform::View*) {
    if (shareView_) shareView_->removeFromSuperview();
    shareViewManagerUIType_ = kNoPanel;
    closed();
}

void ShareViewManager::disMissShareContentView(platform::View*) {
    // Cleared before closed(), so a screen that calls closePanelOver from its dismissView finds no
    // panel open and does not close it a second time.
    shareViewManagerUIType_ = kNoPanel;
    if (shareContentView_) shareContentView_->removeFromSuperview();
    closed();
}

void ShareViewManager::closed() {
    auto manager = bridge();
    // Clears the delegate only while it is still this object, so another one set since then keeps
    // its place. The cast names the base class whose pointer the bridge hands back.
    if (manager->delegate().get() == static_cast<ThirdSDKManagerDelegate*>(this)) manager->setDelegate({});
    if (auto screen = delegate()) screen->dismissView();
}

bool ShareViewManager::closePanelOver(const platform::ViewController& screen) {
    // False tells the caller that nothing was closed, either because no panel is up or because it
    // is up over another screen.
    if (shareViewManagerUIType_ == kNoPanel || controller().get() != &screen) return false;
    closeOpenPanel();
    return true;
}

void ShareViewManager::closeOpenPanel() {
    // With no panel up this still goes through disMissShareView, so a bound screen gets its
    // dismissView call either way.
    if (shareViewManagerUIType_ == kTextPanel)
        disMissShareContentView(nullptr);
    else
        disMissShareView(nullptr);
}

// Over the bound screen while it shows: a turned screen (the full-screen player) shows the
// toast upright, where the window's own would lie sideways.
void ShareViewManager::toast(std::string_view text) const {
    auto screen = controller();
    if (screen && screen->isViewLoaded() && screen->view()->window())
        Tools::showToast(text, screen->view());
    else
        Tools::showToastInWindow(text);
}

// --- targets

template <typename OnVideo, typename OnTopic>
bool ShareViewManager::withItem(OnVideo onVideo, OnTopic onTopic) {
    // Hands the screen's current item to one of the two callbacks before returning, so they may
    // capture locals by reference. False means that neither ran, because there is no screen or no
    // item of the bound type. Any type other than kTypeVideo is read as a topic.
    auto screen = delegate();
    if (!screen) return false;
    if (shareViewManagerType_ == kTypeVideo) {
        auto video = screen->shareVideo();
        if (!video) return false;
        onVideo(*video);
    } else {
        auto topic = screen->currentTopicItem();
        if (!topic) return false;
        onTopic(*topic);
    }
    return true;
}

bool ShareViewManager::networkAvailableAtTarget() {
    // Checks and tells the user in one step, so a target's handler just returns on false and the
    // panel stays up for another try.
    if (Tools::isNetworkAvailable()) return true;
    toast(shareLocalized(accounts::kNetworkWarningKey));
    return false;
}

void ShareViewManager::qqButtonPressed(platform::View*) {
    if (!networkAvailableAtTarget()) return;
    withItem([](const Video& video) { bridge()->qqShareVideo(video); },
             [](const VQTopicItem& topic) { bridge()->qqshareTopicItem(topic); });
}

void ShareViewManager::weixinButtonPressed(platform::View*) {
    if (!networkAvailableAtTarget()) return;
    // Noted before the share starts, because weixinShareSuccess is not told the target and takes
    // its analytics label from this flag. A tap refused for lack of a network leaves it unchanged.
    isWeixin_ = true;
    withItem([](const Video& video) { bridge()->weixinShareVideo(video); },
             [](const VQTopicItem& topic) { bridge()->weixinShareTopic(topic); });
}

void ShareViewManager::weixinFriendsButtonPressed(platform::View*) {
    if (!networkAvailableAtTarget()) return;
    isWeixin_ = false;
    withItem([](const Video& video) { bridge()->weixinShareVideoToFriends(video); },
             [](const VQTopicItem& topic) { bridge()->weixinShareTopicToFriends(topic); });
}

void ShareViewManager::weiboButtonPressed(platform::View*) {
    if (!networkAvailableAtTarget()) return;
    withItem([](const Video& video) { bridge()->sinaWeiboShareVideo(video); },
             [](const VQTopicItem& topic) { bridge()->sinaWeiboShareTopicItem(topic); });
}

void ShareViewManager::moxtelButtonPressed(platform::View*) {
    if (!networkAvailableAtTarget()) return;
    auto client = MoxtSSOShareManager::sharedInstance();
    withItem(
        [&](const Video& video) {
            // The client is tried first; when it answers false the bridge takes over with the same
            // item.
            if (!client->moxtelSSOShareVideo(video, kMoxtelToNetwork)) bridge()->moxtelShareVideo(video);
        },
        [&](const VQTopicItem& topic) {
            if (!client->moxtelSSOShareTopic(topic, kMoxtelToNetwork)) bridge()->moxtelShareTopic(topic);
        });
}

void ShareViewManager::moxtelBuddyShareButtonPressed(platform::View*) {
    if (!networkAvailableAtTarget()) return;
    auto client = MoxtSSOShareManager::sharedInstance();
    // Starts true so that a missing item is not mistaken for a refused share: the prompt below
    // needs shared to be true and sent to be false. Unlike moxtelButtonPressed, this target has no
    // second route through the bridge.
    bool sent = true;
    const bool shared =
        withItem([&](const Video& video) { sent = client->moxtelSSOShareVideo(video, kMoxtelToFriend); },
                 [&](const VQTopicItem& topic) { sent = client->moxtelSSOShareTopic(topic, kMoxtelToFriend); });
    if (!shared || sent) return;
    AlertPrompt prompt;
    prompt.title = shell::kNoticeTitle;
    prompt.message = accounts::kNoMoxtelMessage;
    // The agreeing answer sits on the cancel button, which is why the store is opened from
    // onCancelButton.
    prompt.cancelButtonTitle = accounts::kNoMoxtelYes;
    prompt.otherButtonTitle = accounts::kNoMoxtelNo;
    prompt.onCancelButton = [] {
        const std::string store = platform::Config::shared().text(kMoxtelStoreSetting);
        if (!store.empty()) platform::Application::shared().openURL(store);
    };
    AlertPresenter::present(prompt);
}

// --- the text panel

void ShareViewManager::fillTextPanel(int kind) {
    // Comes before the null test, since shareContentView_ is not there until the panels have been
    // loaded.
    loadPanelsOnce();
    if (!shareContentView_) return;
    withItem([&](const Video& video) { shareContentView_->freshPanelUI(kind, video); },
             [&](const VQTopicItem& topic) { shareContentView_->freshPanelUI(kind, topic); });
}

void ShareViewManager::shareContentViewShareButtonPressed(platform::View*) {
    if (!shareContentView_) return;
    // Has to come before the text check, because this call moves the edited text into the
    // dictionary.
    platform::Dictionary& params = shareContentView_->getParamsDictionary();
    const platform::Value& text = params.get(accounts::kPretitle);
    if (!text.isText() || text.stringValue().empty()) {
        toast(accounts::kShareEmptyTextToast);
        return;
    }
    if (!Tools::isNetworkAvailable()) {
        toast(shareLocalized(keys::kNoNetworkKey));
        return;
    }
    // Disabled only once the checks have passed, so a refused tap can be repeated while a share on
    // its way cannot be sent twice.
    if (shareContentView_->shareButton()) shareContentView_->shareButton()->setEnabled(false);
    switch (shareContentView_->shareContentViewType()) {
        case ShareContentView::kSinaWeibo: bridge()->sinaWeiboWebShare(params); break;
        case ShareContentView::kQQZone: bridge()->qqWebShare(params); break;
        case ShareContentView::kMoxtel: bridge()->moxtelWebShare(params); break;
        default: break;
    }
}

void ShareViewManager::enableShareButton() {
    if (shareContentView_ && shareContentView_->shareButton()) shareContentView_->shareButton()->setEnabled(true);
}

// --- the bridge's answers

void ShareViewManager::succeeded(const std::string& label) {
    // The toast goes first because it chooses its place from the bound screen, which
    // closeOpenPanel then tells to dismiss.
    toast(accounts::kSharedToast);
    platform::Analytics::sharedInstance()->event(std::string(kShareEvent), label);
    closeOpenPanel();
}

void ShareViewManager::failed(std::string_view text) {
    toast(text);
    closeOpenPanel();
}

void ShareViewManager::qqShareSuccess() { succeeded("qq"); }

void ShareViewManager::qqShareFailed(int code) {
    failed(code == kCancelled ? accounts::kShareCancelledToast : accounts::kShareFailedToast);
}

void ShareViewManager::qqAuthWithWebFinish() {
    // Filled before it is shown, so the panel comes up with the kind and text of this share.
    fillTextPanel(ShareContentView::kQQZone);
    addShareContentView();
}

void ShareViewManager::weixinShareSuccess() { succeeded(isWeixin_ ? "weixin" : "weixin_friends"); }

void ShareViewManager::weixinShareFailed(int code) {
    if (code == kNotInstalled) {
        toast(accounts::kNoChatAppToast);  // the target panel stays for another target
        return;
    }
    failed(code == kCancelled ? accounts::kShareCancelledToast : accounts::kShareFailedToast);
}

void ShareViewManager::sinaWeiboAuthWithWebFinish(bool cancelled) {
    // A cancelled sign-in changes nothing here, so the panel that is up stays for another choice.
    if (cancelled) return;
    fillTextPanel(ShareContentView::kSinaWeibo);
    addShareContentView();
}

void ShareViewManager::sinaWeiboShareSuccess() {
    // The answer can also arrive while the target panel is up, where no text is waiting to be sent
    // again. The test has to precede succeeded(), which resets the panel type on closing.
    if (shareViewManagerUIType_ == kTextPanel) enableShareButton();
    succeeded("sinaweibo");
}

void ShareViewManager::sinaWeiboShareFailed(int code) {
    if (shareViewManagerUIType_ == kTextPanel) enableShareButton();
    failed(code == kCancelled ? accounts::kShareCancelledToast : accounts::kShareFailedToast);
}

void ShareViewManager::moxtelAuthWithWebFinish(bool cancelled) {
    if (cancelled) return;
    fillTextPanel(ShareContentView::kMoxtel);
    addShareContentView();
}

void ShareViewManager::moxtelShareSuccess() {
    enableShareButton();
    succeeded("moxtel");
}

void ShareViewManager::moxtelShareFailed(int code) {
    enableShareButton();
    // Cancelling has no toast of its own here: -1 gives the general failure text and -3 the one
    // for sharing too often.
    failed(code == kTooOften ? accounts::kShareTooOftenToast : accounts::kShareFailedToast);
}

// --- notifications

void ShareViewManager::notifyBecomeActive() {
    // The app also becomes active after a short trip to another app. While the Moxtel text panel
    // is up the sign-in is kept for the share being written; in every other state, no panel
    // included, moxtelLoginOut is called.
    const bool moxtelTextUp = shareViewManagerUIType_ == kTextPanel && shareContentView_ &&
                              shareContentView_->shareContentViewType() == ShareContentView::kMoxtel;
    if (!moxtelTextUp) bridge()->moxtelLoginOut();
}

void ShareViewManager::receivedMoxtSSOShareBack() {
    // Shown before the dismissal for the same reason as in succeeded(), but without an analytics
    // event.
    toast(accounts::kMoxtelBackToast);
    disMissShareView(nullptr);
}

}  // namespace tavo
