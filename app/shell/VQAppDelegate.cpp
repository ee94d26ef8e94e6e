/*
 * Runs the application from launch to exit and ties its subsystems together. Launch first keeps
 * what the application was opened with, then picks a root screen: the guide, the launch picture or
 * the main screen. Once the main screen is the root, the kept local notification, push and address
 * are routed in that order. Settings keys carry a push or local notification over a process exit,
 * and leaveProcess is the common way out. Playing, push handling and the download store are
 * delegated to play_, pushes_ and downloads_.
 */
#include "app/shell/VQAppDelegate.h"

#include "app/accounts/LoginViewController.h"
#include "app/accounts/ShareViewManager.h"
#include "app/discovery/counters/UserCenterFreshManager.h"
#include "app/home/ChannelListManager.h"
#include "app/kit/AlertLook.h"
#include "app/kit/ShellKeys.h"
#include "app/player/LocalPlayRecordManager.h"
#include "app/records/DownloadItem.h"
#include "app/services/ActiveClientTool.h"
#include "app/services/AppCommentTools.h"
#include "app/services/AppUpdateTools.h"
#include "app/services/CacheTools.h"
#include "app/services/DeviceTokenTools.h"
#include "app/services/StorageTools.h"
#include "app/services/SwitchManager.h"
#include "app/services/Tools.h"
#include "app/services/VVTools.h"
#include "app/shell/GuideViewController.h"
#include "app/shell/IncomingAddresses.h"
#include "app/shell/MainViewController.h"
#include "app/shell/StartPicManager.h"
#include "app/shell/StartPicViewController.h"
#include "app/transfer/DataManager.h"
#include "app/transfer/DownloadNetTools.h"
#include "app/transfer/UpdateManager.h"
#include "app/transfer/upload/UploadManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PartFile.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioSession.h"
#include "platform/services/Analytics.h"
#include "platform/services/IconBadge.h"
#include "platform/services/LaunchOptions.h"
#include "platform/services/PushService.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Screen.h"

namespace tavo {

using platform::Value;

namespace {

// Takes both the download store's own errors and failed saves, so the two read alike in the log.
void logUnresolved(const platform::Error& error) {
    platform::logError(VQAppDelegate::kLogArea,
                       "Unresolved error " + error.domain + " " + std::to_string(error.code) + ", " + error.message);
}

}  // namespace

// Null when the application has no delegate or one of another class, so callers check the result
// before use.
std::shared_ptr<VQAppDelegate> VQAppDelegate::shared() {
    return std::dynamic_pointer_cast<VQAppDelegate>(platform::Application::shared().delegate());
}

bool VQAppDelegate::didFinishLaunchingWithOptions(const platform::Dictionary& launchOptions) {
    // The launch image and the screens before the main one go without a status bar, as the
    // bundle's settings ask; the main screen shows it.
    auto bundle = platform::Bundle::main();
    if (bundle->infoValue("UIStatusBarHidden").boolValue()) platform::Application::shared().setStatusBarHidden(true);

    // Made before any screen exists, because presentOnStack uses the stack without a null check.
    stack_ = platform::make<ViewControllerStack>();
    // Every dialog of the program wears its look and closes on a web jump to the camera,
    // from the first one on.
    AlertLook::install();

    // Only kept at this point: there is no window yet, and routeStoredLaunchItems opens the
    // address once the main screen is up.
    IncomingAddresses::keepLaunchAddress(launchOptions.get(platform::kLaunchOptionsURLKey));
    decideIsExited_ = 0;
    // Has to come before applicationShowGuide below, because keepLaunchPush marks the guide as
    // shown and that must happen before shouldShowGuide is asked. A value that is not a dictionary
    // is passed over.
    if (const Value& push = launchOptions.get(platform::kLaunchOptionsRemoteNotificationKey); push.isDictionary())
        pushes_->keepLaunchPush(push.dictionary());

    ChannelListManager::sharedManager()->update();
    // Asked for before the window and its screens are built, so the request is already under way
    // when StartPicViewController starts its 2.0 s limit.
    StartPicManager::sharedManager()->requestStartPic();

    platform::Analytics::sharedInstance()->start(platform::Analytics::configuredAppKey(), 0,
                                                 Tools::getCurrentFromName(),
                                                 bundle->infoValue("CFBundleShortVersionString").stringValue(), true);

    // Needed before applicationShowGuide, which sets the root screen on it.
    window_ = platform::make<platform::Window>(platform::Screen::bounds());

    auto audio = platform::AudioSession::sharedInstance();
    (void)audio->setCategory(platform::AudioSession::kCategoryPlayback);  // its failure changes nothing here
    // The listener may be called long after launch, so it holds the delegate weakly and does
    // nothing once the delegate is gone.
    audioRoute_ = audio->addRouteChangeListener([weak = weakFromThis<VQAppDelegate>()](int reason) {
        if (auto self = weak.lock()) self->audioRouteChangeListenerCallback(reason);
    });

    // The root screen is chosen before the window is made visible, so the window does not appear
    // empty.
    applicationShowGuide();
    window_->makeKeyAndVisible();

    // Set before registering: the token handler returns without uploading while this is null.
    deviceTokenTools_ = DeviceTokenTools::sharedDeviceTokenTools();
    auto pushService = platform::PushService::sharedInstance();
    // Installed ahead of the registration call, so a token that arrives quickly still finds its
    // handler.
    pushService->setRegistrationHandler([weak = weakFromThis<VQAppDelegate>()](const platform::Bytes& token) {
        if (auto self = weak.lock()) self->didRegisterForRemoteNotificationsWithDeviceToken(token);
    });
    pushService->registerForRemoteNotifications(
        platform::kRemoteNotificationBadge | platform::kRemoteNotificationSound | platform::kRemoteNotificationAlert);

    // The activation is reported when the application becomes active, right after launch.
    activeClientTool_ = platform::make<ActiveClientTool>();
    switchManager_ = platform::make<SwitchManager>();
    switchManager_->checkSwitch();

    auto migrations = UpdateManager::sharedInstance();
    migrations->dataMigration();
    migrations->loginMigration();
    migrations->wwanMigration();
    // The feed's first fill reads its stored answers; reading them here, off the main thread,
    // overlaps with the rest of the launch. After the migrations: they may change the user
    // the answers are stored for.
    ProtocolCacheTools::sharedProtocolCacheTools()->preloadRecommendFeed();

    DownloadNetTools::sharedInstance()->networkChange();
    DataManager::sharedInstance()->startDownloadAtLaunch();

    // What a recording or an import killed part way left in the recordings folder will never
    // be finished; the sweep spares what a live writer holds.
    platform::DispatchQueue::global(platform::DispatchQueue::Priority::Background)
        .async([folder = Tools::localVideoPath()] { platform::PartFile::removeAbandoned(folder); });

    // The user centre's counters hear the uploads and the published list's notifications from
    // the launch on, whether or not the user centre has been shown.
    UserCenterFreshManager::sharedInstance();
    // The queue opens the login screen when an upload needs a user; the screen is a feature's.
    UploadManager::setLoginPresenter([] { LoginViewController::presentLogin(); });
    // Resumed only after the login presenter is in place, since a resumed upload may be the first
    // to need a user.
    auto uploads = UploadManager::sharedUploadManager();
    uploads->initializer();
    uploads->resumeAllUploadVideo();

    LocalPlayRecordManager::sharedInstance()->syncPlayRecords();
    ShareViewManager::sharedInstance();
    clearPicCache();
    return true;
}

// Chooses the first root screen. When the guide is due it takes the window and the launch picture
// is not considered here.
void VQAppDelegate::applicationShowGuide() {
    if (GuideViewController::shouldShowGuide()) {
        window_->setRootViewController(platform::make<GuideViewController>());
        return;
    }
    applicationShowStartPic();
}

void VQAppDelegate::applicationShowStartPic() {
    auto manager = StartPicManager::sharedManager();
    // Goes straight to the main screen only when it is certain that there is no picture.
    // getStartPic is also empty while the request is still running, so finished is tested first.
    // With an address whose picture could not be loaded, getStartPic returns an entry with a null
    // image; StartPicViewController is then still created and ends in its first handleStartPic.
    if (manager->finished() && !manager->getStartPic()) {
        applicationLaunchedAndStartCamera(false);
        return;
    }
    window_->setRootViewController(platform::make<StartPicViewController>());
}

// The end of every launch path shown here. Each call builds a new main screen and navigation
// controller and drops the previous root.
void VQAppDelegate::applicationLaunchedAndStartCamera(bool startCamera) {
    auto container = platform::make<MainViewController>();
    auto navigation = platform::make<platform::NavigationController>(container);
    navigation->setNavigationBarHidden(true);  // every screen draws its own title bar
    window_->setRootViewController(navigation);
    if (startCamera) container->centerAction();
    window_->makeKeyAndVisible();

    AppCommentTools::sharedAppCommentTools()->checkAppComment();
    AppUpdateTools::sharedInstance()->checkUpdateForType(0);
    // Comes after the new root is set, because the stored items look up the main screen through
    // rootNavigationController.
    routeStoredLaunchItems();
}

// Null before there is a window and while its root is some other kind of controller, such as the
// launch picture screen. PushRouter relies on this to hold back dialogs until the main screen is
// up.
std::shared_ptr<platform::NavigationController> VQAppDelegate::rootNavigationController() const {
    return window_ ? std::dynamic_pointer_cast<platform::NavigationController>(window_->rootViewController()) : nullptr;
}

// Keeps the stack in step with what is on screen: the screen is pushed, presented, and popped
// again if the presentation did not take. The pop also requires it to be on top still, so that
// another screen pushed in the meantime is not removed in its place.
void VQAppDelegate::presentOnStack(const std::shared_ptr<platform::ViewController>& screen,
                                   const std::shared_ptr<platform::ViewController>& host) {
    stack_->pushViewController(screen);
    host->presentViewController(screen, true);
    // A refused presentation (the host shows another screen already) must not leave a
    // screen on the stack that is not on screen: the next modal screen would be presented
    // from it.
    if (!screen->presentingViewController() && stack_->topViewController() == screen) stack_->popViewController();
}

// The delegate keeps no playing state. This and the other play methods below pass their arguments
// to the matching overload of play_ unchanged.
void VQAppDelegate::playVideo(const std::shared_ptr<Video>& video,
                              const std::shared_ptr<platform::ViewController>& presenter, int playIndex,
                              const std::optional<PlayList>& playList, int total, int videoType) {
    play_.playVideo(video, presenter, playIndex, playList, total, videoType);
}

void VQAppDelegate::playVideo(const std::shared_ptr<Video>& video,
                              const std::shared_ptr<platform::ViewController>& presenter) {
    play_.playVideo(video, presenter);
}

void VQAppDelegate::playVideo(const std::shared_ptr<Video>& video) { play_.playVideo(video); }

void VQAppDelegate::playVideoWithPresent(const std::shared_ptr<Video>& video,
                                         const std::shared_ptr<platform::ViewController>& presenter, int playIndex,
                                         const std::optional<PlayList>& playList, int total, int videoType) {
    play_.playVideoWithPresent(video, presenter, playIndex, playList, total, videoType);
}

void VQAppDelegate::playVideoWithPresent(const std::shared_ptr<Video>& video,
                                         const std::shared_ptr<platform::ViewController>& presenter) {
    play_.playVideoWithPresent(video, presenter);
}

// Uses the same play_ object that PushRouter holds, so a topic opened from a screen and one opened
// from a push take the same way.
void VQAppDelegate::gotoTopicDetailViewController(const std::shared_ptr<VQTopicItem>& topicItem) {
    play_.openTopic(topicItem);
}

// Turns the raw bytes into their text description, lets Tools derive the token from that text, and
// uploads the result. The upload reports back through the two member functions passed with it.
void VQAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const platform::Bytes& deviceToken) {
    if (!deviceTokenTools_) return;
    std::string token = Tools::getDevicetoken(platform::PushService::tokenDescription(deviceToken));
    deviceTokenTools_->uploadDeviceTokenWithTarget(sharedFromThis<VQAppDelegate>(),
                                                   &VQAppDelegate::uploadDeviceTokenFinish,
                                                   &VQAppDelegate::uploadDeviceTokenFail, token);
}

void VQAppDelegate::didReceiveRemoteNotification(const platform::Dictionary& payload) {
    // isEnterBack_ is cleared only when the application becomes active. A push opened from the
    // notification centre arrives before that and still sees true, while one that arrives during
    // use sees false. The process leaves only if the push was stored for the next launch.
    if (pushes_->receive(payload, isEnterBack_)) leaveProcess();
}

void VQAppDelegate::didReceiveLocalNotification(const platform::Dictionary&) {
    platform::IconBadge::sharedInstance()->setNumber(0);
    // The presence of the key is the signal: routeStoredLaunchItems tests only that it is not nil
    // and does not read the text.
    StorageTools::saveValueWithKey(shell::kLocalNotificationKey, Value("YES"));
    leaveProcess();
}

void VQAppDelegate::routeStoredLaunchItems() {
    if (!StorageTools::valueForKey(shell::kLocalNotificationKey).isNil()) {
        // Removed before the tab is looked up, so the notification acts on one launch only, even
        // when no main screen is found.
        StorageTools::removeValueForKey(shell::kLocalNotificationKey);
        auto navigation = rootNavigationController();
        auto container =
            navigation ? std::dynamic_pointer_cast<MainViewController>(navigation->topViewController()) : nullptr;
        if (container) container->setSelectedIndex(MainViewController::kOfflineTab);
    }
    // Follows the tab change, so a kept push opens its target over the tab selected above. The
    // address comes last.
    pushes_->routeKept();
    IncomingAddresses::routeKept();
}

bool VQAppDelegate::handleOpenURL(const std::string& url) {
    IncomingAddresses::handOff(url);
    return true;
}

bool VQAppDelegate::openURL(const std::string& url, const std::string&) {
    // The flag is 0 from launch until the application first returns to the foreground, and 1 from
    // then on. An address that comes with a fresh start is therefore opened with false, a later
    // one with true.
    IncomingAddresses::open(url, decideIsExited_ != 0);
    return true;
}

void VQAppDelegate::leaveProcess() {
    // Stopped and written before the process goes, so the next launch resumes every
    // download and upload where it was, with nothing lost.
    DataManager::sharedInstance()->stopAllForExit();
    UploadManager::sharedUploadManager()->stopAllForExit();
    // Saved after both stops, so that whatever stopping changed in the download records is written
    // too. In the other order those changes would be lost at exit.
    saveContext();
    platform::Application::shared().exit(0);
}

void VQAppDelegate::applicationDidBecomeActive() {
    // From here on a push counts as received in the foreground and may show its dialog.
    isEnterBack_ = false;
    platform::IconBadge::sharedInstance()->setNumber(0);
    if (Tools::reachabilityStatus() == 2) DataManager::sharedInstance()->resumeAllDownloadPassivePause();
    // These two objects are made during launch, after the window is shown, so the checks cover an
    // activation that comes before them.
    if (switchManager_) switchManager_->checkSwitch();
    if (activeClientTool_) activeClientTool_->activeClient();
    VVTools::sharedInstance()->reportOfflineVV();
}

// Stays set for the rest of the process; only a new launch puts it back to 0.
void VQAppDelegate::applicationWillEnterForeground() { decideIsExited_ = 1; }

void VQAppDelegate::applicationDidEnterBackground() {
    // Set before the early return below, so pushes are told apart correctly on a device without
    // multitasking as well.
    isEnterBack_ = true;
    if (!isMultitaskingSupported()) return;
    // The uploads and downloads simply go on while the task lasts; nothing is paused here.
    backgroundTaskIdentifier_ = platform::BackgroundTasks::sharedInstance()->begin();
}

void VQAppDelegate::applicationWillTerminate() {
    endBackgroundTask();
    leaveProcess();
}

bool VQAppDelegate::isMultitaskingSupported() { return platform::BackgroundTasks::isMultitaskingSupported(); }

void VQAppDelegate::endBackgroundTask() {
    // The identifier is read when the posted block runs, not when it is posted, and is reset right
    // after the end call so that the member no longer names a finished task.
    platform::RunLoop::main().post([weak = weakFromThis<VQAppDelegate>()] {
        auto self = weak.lock();
        if (!self) return;
        platform::BackgroundTasks::sharedInstance()->end(self->backgroundTaskIdentifier_);
        self->backgroundTaskIdentifier_ = platform::kInvalidBackgroundTask;
    });
}

// The size is measured on a background queue so that launch does not wait for the disk, and the
// clearing goes back to the main run loop. Both blocks hold the loader itself, so it lives until
// they are done. If checkSize returns false the cache is left as it is.
void VQAppDelegate::clearPicCache() {
    auto loader = platform::RemoteImageLoader::sharedInstance();
    platform::DispatchQueue::global().async([loader] {
        if (!Tools::checkSize(static_cast<std::int64_t>(loader->diskSize()))) return;
        platform::RunLoop::main().post([loader] { loader->clearDisk(); });
    });
}

// Gives the text form of a text or number and nothing for the rest: "abc" stays "abc", the integer
// 12 becomes "12", while an empty text, nil or a dictionary gives no value. Callers can thus treat
// empty and absent alike.
std::optional<std::string> VQAppDelegate::stringWithObject(const Value& object) {
    if (object.isText()) return object.text().empty() ? std::nullopt : std::optional(object.text());
    if (object.isInteger() || object.isReal()) return object.stringValue();
    return std::nullopt;
}

void VQAppDelegate::audioRouteChangeListenerCallback(int reason) {
    // Passes on only the loss of the device in use, such as headphones being unplugged. Other
    // route changes, such as plugging some in, post nothing.
    if (reason != platform::AudioSession::kRouteChangeReasonOldDeviceUnavailable) return;
    platform::NotificationCenter::defaultCenter().post(shell::kAudioRouteChangeNotification);
}

// The router receives this delegate while it is still being constructed, which works because its
// constructor only stores the two references. The documents folder is passed as a function, not as
// a path, so downloads_ can ask for it when it needs it.
VQAppDelegate::VQAppDelegate()
    : downloads_(shell::kDownloadModelName, {DownloadItem::entityDescription()}, &applicationDocumentsDirectory,
                 [](std::string_view, const platform::Error& error) { logUnresolved(error); }),
      pushes_(platform::make<PushRouter>(*this, play_)) {}

// The model, store and context all come from downloads_, so callers share one download database
// and do not open their own.
std::shared_ptr<const platform::StoreModel> VQAppDelegate::managedObjectModel() { return downloads_.model(); }

std::shared_ptr<platform::PersistentStore> VQAppDelegate::persistentStoreCoordinator() { return downloads_.store(); }

std::shared_ptr<platform::StoreContext> VQAppDelegate::managedObjectContext() { return downloads_.context(); }

std::shared_ptr<platform::StoreContext> VQAppDelegate::reopenManagedObjectContext() {
    return downloads_.retryOpening();
}

void VQAppDelegate::saveContext() {
    // Asks only for a context that already exists: leaving the process must not open the database
    // just to find nothing to save. A failed save is logged and not returned, so leaveProcess goes
    // on to exit.
    const auto& context = downloads_.contextIfMade();
    if (!context || !context->hasChanges()) return;
    if (auto saved = context->save(); !saved) logUnresolved(saved.error());
}

// Static so that the constructor can hand it to downloads_ as a plain function, without a delegate
// to call it on.
std::filesystem::path VQAppDelegate::applicationDocumentsDirectory() { return platform::paths::documents(); }

}  // namespace tavo
