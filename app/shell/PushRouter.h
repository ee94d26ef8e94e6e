#pragma once
// A push's way in. At launch it is kept for after the main screen; opened from the
// background it is kept for the next launch; in the foreground it shows its dialog over the
// screens that take one, and the dialog's confirm button opens its target (a topic for kind
// 4, else a video record) through the play dispatch. Payloads are read strictly: a hostile
// one routes nothing and leaves one log line. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/kit/AppContext.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/AlertView.h"

namespace tavo {

class PlayDispatch;
class PushPayload;

class PushRouter : public platform::Object {
    TAVO_OBJECT(PushRouter, platform::Object)
public:
    // `app` gives the visible screen and `play` opens the targets; both outlive the router.
    PushRouter(AppContext& app, PlayDispatch& play) : app_(app), play_(play) {}

    // A push the application was launched from: the guide is skipped and a routable one is
    // kept for routeKept.
    void keepLaunchPush(const platform::Dictionary& payload);
    // A push that arrives while the application runs. True when it was kept for the next
    // launch (opened from the background): the process is to leave.
    bool receive(const platform::Dictionary& payload, bool inBackground);
    // Opens the kept push's target without a dialog, once the main screen is up.
    void routeKept();

    // The push dialog now shown (kept after it closes, until the next one replaces it).
    const std::shared_ptr<platform::AlertView>& alert() const { return alert_; }
    // Screens over which a foreground push shows its dialog (or their subclasses).
    static const std::vector<std::string>& pushDialogScreens();

private:
    void route(const PushPayload& push);
    void showDialog(const PushPayload& push);
    bool visibleScreenTakesDialog() const;

    AppContext& app_;
    PlayDispatch& play_;
    std::shared_ptr<platform::AlertView> alert_;  // owned; the last push dialog
};

}  // namespace tavo
