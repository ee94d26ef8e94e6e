/*
 * Carries a push from its raw payload to an opened topic or video, across a process restart if
 * need be. The launch and running entries both parse the payload first, then either store its
 * "aps" part under one settings key or show a dialog. The stored part comes back through routeKept
 * and the dialog through its confirm button, and both end in route, the one place that opens a
 * target. The settings key holds a single push, so a later one replaces an earlier one not yet
 * routed.
 */
#include "app/shell/PushRouter.h"

#include <algorithm>

#include "app/kit/ShellKeys.h"
#include "app/records/VQTopicItem.h"
#include "app/services/StorageTools.h"
#include "app/services/Video.h"
#include "app/shell/GuideViewController.h"
#include "app/shell/PlayDispatch.h"
#include "app/shell/PushPayload.h"
#include "app/shell/VQAppDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/IconBadge.h"

namespace tavo {

using platform::Value;

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid. The names are compared as class names, so renaming a screen class means changing its
// entry here too.
const std::vector<std::string>& PushRouter::pushDialogScreens() {
    static const std::vector<std::string> screens{"MainViewController",
                                                  "SettingViewController",
                                                  "VQAboutViewController",
                                                  "UMViewController",
                                                  "VQFeedbackViewController",
                                                  "VQSearchViewController",
                                                  "VQMySubscriptionViewController",
                                                  "VQMyUploadedVideosViewController",
                                                  "VQMyUploadingVideosViewController",
                                                  "VQVideoFavoriteViewController",
                                                  "CloudVideoViewController"};
    return screens;
}

void PushRouter::keepLaunchPush(const platform::Dictionary& payload) {
    // Opened from a push: the guide would only stand between the user and the content.
    GuideViewController::markAsShow();
    // Cleared before the payload is read, so a refused push also takes the badge away.
    platform::IconBadge::sharedInstance()->setNumber(0);
    auto push = PushPayload::fromPayload(payload);
    if (!push) {
        platform::logWarning(VQAppDelegate::kLogArea, "launch push ignored: " + push.error().message);
        return;
    }
    // A kind outside 1 to 5, such as 9, has no analytics label and nothing to open, so it leaves
    // neither an event nor a stored push.
    if (!push->isKnownKind()) return;
    // Counted before the target is looked at: the event records that a push was opened, even if
    // its target is then refused.
    platform::Analytics::sharedInstance()->event(shell::kPushEvent, push->label());
    if (!push->isRoutable()) {
        // The problem is certain to be set here: the kind is known, so a target problem is the
        // only thing left that makes the push not routable.
        platform::logWarning(VQAppDelegate::kLogArea, "launch push target refused: " + *push->targetProblem());
        return;
    }
    // A text push has no target to open after launch. For the others the "aps" part alone is
    // stored, which is the form fromAps takes in routeKept.
    if (push->kind() != PushPayload::kText) StorageTools::saveValueWithKey(shell::kRemoteNotificationKey, push->aps());
}

bool PushRouter::receive(const platform::Dictionary& payload, bool inBackground) {
    platform::IconBadge::sharedInstance()->setNumber(0);
    auto push = PushPayload::fromPayload(payload);
    if (!push) {
        platform::logWarning(VQAppDelegate::kLogArea, "push ignored: " + push.error().message);
        return false;
    }
    // Logged ahead of the branch so that both paths report it once. In the foreground the push
    // still goes on to its dialog.
    if (push->targetProblem())
        platform::logWarning(VQAppDelegate::kLogArea, "push target refused: " + *push->targetProblem());
    auto analytics = platform::Analytics::sharedInstance();
    if (inBackground) {
        // Opened from the notification centre: the next launch routes it. A push with
        // nothing it may open is not worth ending the process for.
        if (!push->isKnownKind()) return false;
        analytics->event(shell::kPushEvent, push->label());
        // The event above has already counted the push. A kind 1 push is therefore logged as
        // "normal" and the process stays alive, while a kind 4 push with valid ids goes on to be
        // stored.
        if (push->kind() == PushPayload::kText || !push->isRoutable()) return false;
        StorageTools::saveValueWithKey(shell::kRemoteNotificationKey, push->aps());
        return true;
    }
    if (push->isKnownKind()) analytics->event(shell::kPushEvent, push->label());
    // An unknown kind still gets its dialog, without an analytics event, and its confirm button
    // then ends at route's first check.
    if (visibleScreenTakesDialog()) showDialog(*push);
    return false;
}

bool PushRouter::visibleScreenTakesDialog() const {
    // While the window's root is not a navigation controller, as with the launch picture screen,
    // there is no visible screen to ask and the push shows no dialog.
    auto navigation = app_.rootNavigationController();
    auto visible = navigation ? navigation->visibleViewController() : nullptr;
    if (!visible) return false;
    const auto& screens = pushDialogScreens();
    return std::any_of(screens.begin(), screens.end(),
                       [&visible](const std::string& name) { return visible->isKindOfClass(name); });
}

void PushRouter::showDialog(const PushPayload& push) {
    // The earlier dialog has to go before alert_ is overwritten, because the router keeps no other
    // handle to it.
    if (alert_) alert_->dismiss(false);
    alert_ = platform::make<platform::AlertView>("", push.alert());
    // The router owns the alert and the alert owns this handler, so a strong capture would form a
    // cycle. The push is captured by copy because the caller's object is gone by the time a button
    // is pressed.
    auto weak = weakFromThis<PushRouter>();
    alert_->setCancelButtonTitle(push.confirmTitle(), [weak, push] {
        platform::Analytics::sharedInstance()->event(shell::kPushDialogClickEvent, "confirm");
        if (auto self = weak.lock()) self->route(push);
    });
    alert_->addButtonWithTitle(shell::kCancelTitle, [] {
        platform::Analytics::sharedInstance()->event(shell::kPushDialogClickEvent, "cancel");
    });
    alert_->show();
}

void PushRouter::route(const PushPayload& push) {
    // Only the target is refused: the dialog was shown, its button opens nothing.
    if (!push.isRoutable()) return;
    // Kind 4 returns even when no topic can be made from the payload, so it never falls through to
    // the video record below.
    if (push.kind() == PushPayload::kTopic) {
        if (auto topic = VQTopicItem::topicItemWithPushDictionary(push.aps())) play_.openTopic(topic);
        return;
    }
    // A web page without an address is no target: the browser would open on nothing.
    if (push.kind() == PushPayload::kWebPage && push.aps().get("m")["u"].stringValue().empty()) return;
    if (auto video = Video::videoWithPushDictionary(push.aps())) play_.playVideo(video);
}

void PushRouter::routeKept() {
    Value stored = StorageTools::valueForKey(shell::kRemoteNotificationKey);
    if (stored.isNil()) return;
    // Removed before it is parsed or opened, so a kept push is used up by one attempt and a bad
    // one does not come back at each launch.
    StorageTools::removeValueForKey(shell::kRemoteNotificationKey);
    // Read again: what the settings file holds may have been changed since.
    if (auto push = PushPayload::fromAps(stored))
        route(*push);
    else
        platform::logWarning(VQAppDelegate::kLogArea, "kept push ignored: " + push.error().message);
}

}  // namespace tavo
