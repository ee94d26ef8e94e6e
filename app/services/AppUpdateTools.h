#pragma once
// The update prompt. A version check asks the site for the latest client version; when
// the store has a newer one the update dialog offers it: at start (type 0) no more than
// once per 7 days after the user declined, from the settings page (type 1) whenever the
// user asks. At most one update dialog is on screen. The outcome of every check goes to
// the delegate. One instance for the process; main thread.
//
// Versions: the client's bundle version and the server's "version_code" are compared as
// whole numbers with the dots removed ("4.1.2" reads 412), the form the server publishes;
// a "version_code" given with dots is compared part by part instead, so "4.10.0" is newer
// than "4.9" (the dot-less form would read 4100 against 49 only by luck, and "4.10" against
// "4.9.1" as 410 against 491, wrongly).

#include <cstdint>
#include <memory>
#include <string>

#include "app/services/ApiClientOwner.h"
#include "app/services/AppUpdateToolsDelegate.h"

namespace tavo {

class AppUpdateTools : public ApiClientOwner {
    TAVO_OBJECT(AppUpdateTools, ApiClientOwner)
public:
    static std::shared_ptr<AppUpdateTools> sharedInstance();

    enum CheckType : std::int32_t { kCheckAtStart = 0, kCheckFromSettings = 1 };
    void checkUpdateForType(std::int32_t type);
    // True when the client's version is lower than the server's.
    static bool isNeedUpdate(const platform::Value& serverVersion);
    void showUpdateDialog();
    void update();

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    std::shared_ptr<AppUpdateToolsDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AppUpdateToolsDelegate> delegate) { delegate_ = std::move(delegate); }
    std::int32_t isNeedToUpdate() const { return isNeedToUpdate_; }
    void setIsNeedToUpdate(std::int32_t value) { isNeedToUpdate_ = value; }
    bool isDialogShowed() const { return isDialogShowed_; }
    void setIsDialogShowed(bool showed) { isDialogShowed_ = showed; }
    std::int32_t appUpdateToolsType() const { return appUpdateToolsType_; }
    void setAppUpdateToolsType(std::int32_t type) { appUpdateToolsType_ = type; }

private:
    void report(std::int32_t isNeedToUpdate);

    std::weak_ptr<AppUpdateToolsDelegate> delegate_;  // the settings page while it shows; main thread
    std::int32_t isNeedToUpdate_ = 0;                 // main thread, as all below
    bool isDialogShowed_ = false;
    std::int32_t appUpdateToolsType_ = kCheckAtStart;
    platform::Value versionCode_;   // of the last answer
    platform::Value descriptions_;  // of the last answer
};

}  // namespace tavo
