#pragma once
// The application delegate: the launch sequence in its fixed order, the first-screen chain
// (guide, launch picture, main screen), the lifecycle, the audio session and its route
// listener, and the download database's store. It is also the application context through
// which every screen finds the root navigation controller, the modal stack, the play
// dispatch and the download database's context. Main thread only, but for the image-cache
// trim's size check.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/AppContext.h"
#include "app/kit/ViewControllerStack.h"
#include "app/shell/PlayDispatch.h"
#include "app/shell/PushRouter.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Subscription.h"
#include "platform/foundation/Value.h"
#include "platform/services/BackgroundTasks.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/StoreContext.h"
#include "platform/store/StoreStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace tavo {

class ActiveClientTool;
class DeviceTokenTools;
class SwitchManager;
class Video;
class VQTopicItem;

class VQAppDelegate : public platform::Object, public platform::ApplicationDelegate, public AppContext {
    TAVO_OBJECT(VQAppDelegate, platform::Object)
public:
    // The log area of the delegate's messages (launch, pushes, incoming addresses).
    static constexpr const char* kLogArea = "app";

    // The application's delegate, when it is one of these.
    static std::shared_ptr<VQAppDelegate> shared();
    VQAppDelegate();

    bool didFinishLaunchingWithOptions(const platform::Dictionary& launchOptions) override;
    void applicationDidBecomeActive() override;
    void applicationWillResignActive() override {}
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;

    // Notifications and incoming addresses (see PushRouter and IncomingAddresses). A push or
    // the local notification opened from the background is kept for the next launch and the
    // process leaves, after the download and upload queues have stopped and their stores are
    // written.
    void didRegisterForRemoteNotificationsWithDeviceToken(const platform::Bytes& deviceToken);
    void uploadDeviceTokenFinish() {}
    void uploadDeviceTokenFail() {}
    void didReceiveRemoteNotification(const platform::Dictionary& payload) override;
    void didReceiveLocalNotification(const platform::Dictionary& notification) override;
    // Hands the address to the outside services' SDKs only.
    bool handleOpenURL(const std::string& url) override;
    bool openURL(const std::string& url, const std::string& sourceApplication) override;
    // The push dialog now shown (kept after it closes, until the next one replaces it).
    // Kept for callers to come; nothing in the app calls it yet.
    const std::shared_ptr<platform::AlertView>& alert() const { return pushes_->alert(); }

    // The first-screen chain.
    void applicationShowGuide();
    void applicationShowStartPic();
    void applicationLaunchedAndStartCamera(bool startCamera);

    // The play dispatch (see AppContext and PlayDispatch).
    void playVideo(const std::shared_ptr<Video>& video, const std::shared_ptr<platform::ViewController>& presenter,
                   int playIndex, const std::optional<PlayList>& playList, int total, int videoType) override;
    void playVideo(const std::shared_ptr<Video>& video,
                   const std::shared_ptr<platform::ViewController>& presenter) override;
    void playVideo(const std::shared_ptr<Video>& video) override;
    // Kept for callers to come; nothing in the app calls these yet.
    void playVideoWithPresent(const std::shared_ptr<Video>& video,
                              const std::shared_ptr<platform::ViewController>& presenter, int playIndex,
                              const std::optional<PlayList>& playList, int total, int videoType) override;
    void playVideoWithPresent(const std::shared_ptr<Video>& video,
                              const std::shared_ptr<platform::ViewController>& presenter) override;
    // Pushes the topic screen for the record on the root navigation controller.
    // Kept for callers to come; nothing in the app calls it yet.
    void gotoTopicDetailViewController(const std::shared_ptr<VQTopicItem>& topicItem);

    static bool isMultitaskingSupported();
    void endBackgroundTask();
    void clearPicCache();
    // Kept for callers to come; nothing in the app calls it yet.
    void clearCache() {}  // the picture cache is trimmed by clearPicCache; nothing else is kept to clear
    // A text stays text (the empty text gives nothing), a number gives its decimal text.
    // Kept for callers to come; nothing in the app calls it yet.
    static std::optional<std::string> stringWithObject(const platform::Value& object);

    // The download database: the store "Vimbrel.sqlite" in the documents folder, opened on
    // first use. A file it cannot read is set aside and an empty store starts; one it cannot
    // open at all (a full disk) is tried again only through reopenManagedObjectContext.
    std::shared_ptr<platform::StoreContext> managedObjectContext() override;
    std::shared_ptr<platform::StoreContext> reopenManagedObjectContext() override;
    void saveContext();
    static std::filesystem::path applicationDocumentsDirectory();
    // Kept for callers to come; nothing in the app calls these yet.
    std::shared_ptr<const platform::StoreModel> managedObjectModel();
    std::shared_ptr<platform::PersistentStore> persistentStoreCoordinator();

    std::shared_ptr<platform::NavigationController> rootNavigationController() const override;
    void presentOnStack(const std::shared_ptr<platform::ViewController>& screen,
                        const std::shared_ptr<platform::ViewController>& host) override;
    const std::shared_ptr<ViewControllerStack>& stack() const override { return stack_; }
    bool isEnterBack() const override { return isEnterBack_; }
    // Kept for callers to come; nothing in the app calls these yet.
    const std::shared_ptr<platform::Window>& window() const { return window_; }
    void setWindow(std::shared_ptr<platform::Window> window) { window_ = std::move(window); }
    void setStack(std::shared_ptr<ViewControllerStack> stack) { stack_ = std::move(stack); }
    const std::shared_ptr<DeviceTokenTools>& deviceTokenTools() const { return deviceTokenTools_; }
    const std::shared_ptr<ActiveClientTool>& activeClientTool() const { return activeClientTool_; }
    const std::shared_ptr<SwitchManager>& switchManager() const { return switchManager_; }
    void setIsEnterBack(bool back) { isEnterBack_ = back; }
    platform::BackgroundTaskIdentifier backgroundTaskIdentifier() const { return backgroundTaskIdentifier_; }
    void setBackgroundTaskIdentifier(platform::BackgroundTaskIdentifier id) { backgroundTaskIdentifier_ = id; }

private:
    // What was kept for after the main screen: the local notification, the push, the
    // launch address, in that order; each key goes once it is handled.
    void routeStoredLaunchItems();
    // Stops the transfers, writes the stores and ends the process with status 0.
    void leaveProcess();
    void audioRouteChangeListenerCallback(int reason);

    std::shared_ptr<platform::Window> window_;            // owned; the one window
    std::shared_ptr<ViewControllerStack> stack_;          // owned; made first at launch
    std::shared_ptr<DeviceTokenTools> deviceTokenTools_;  // owned; kept for the token callback
    std::shared_ptr<ActiveClientTool> activeClientTool_;  // owned
    std::shared_ptr<SwitchManager> switchManager_;        // owned
    bool isEnterBack_ = false;
    // 0 from launch until the first return to the foreground; gates the camera route of
    // incoming addresses.
    int decideIsExited_ = 0;
    platform::BackgroundTaskIdentifier backgroundTaskIdentifier_ = platform::kInvalidBackgroundTask;
    platform::Subscription audioRoute_;   // the route-change listener
    platform::StoreStack downloads_;      // the download database, made on first use; reopened when asked
    PlayDispatch play_{*this};            // answers the play dispatch through this delegate
    std::shared_ptr<PushRouter> pushes_;  // owned; made with the delegate
};

}  // namespace tavo
