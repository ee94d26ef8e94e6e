/*
 * Keeps scheduled notifications in memory and in a state file, and moves them on when their time
 * comes. schedule() saves an entry and arms a delayed call; fire() removes the entry and hands it
 * to timeCame(), which delivers it in the foreground or parks it in shown_ otherwise. openShown()
 * and the channel handler later bring parked ones to deliver(). The constructor reloads the file
 * and splits it into entries still ahead and those already due.
 */
#include "platform/services/LocalNotifications.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/services/IconBadge.h"
#include "platform/services/LocalMessageChannel.h"
#include "platform/services/StateFile.h"

namespace platform {
namespace {

StateFile stateFile() { return StateFile::named("localNotifications"); }

}  // namespace

std::shared_ptr<LocalNotifications> LocalNotifications::sharedInstance() {
    return platform::sharedInstance<LocalNotifications>();
}

LocalNotifications::LocalNotifications() {
    auto stored = stateFile().read();
    if (!stored) return;
    double now = Clock::current().wallTime();
    for (const Value& value : stored->array()) {
        auto notification = LocalNotification::fromValue(value);
        if (!notification) continue;
        // A fire date equal to the current time counts as due. Ids are not stored, so the
        // remaining entries are numbered afresh from 1 in each run.
        if (notification->fireDate.timeIntervalSince1970 <= now)
            dueAtLaunch_.push_back(std::move(*notification));
        else
            pending_.push_back({nextId_++, std::move(*notification)});
    }
    // Orders by fire date so that takeLaunchNotification() can take the latest from the back;
    // equal dates keep their order from the file.
    std::stable_sort(dueAtLaunch_.begin(), dueAtLaunch_.end(),
                     [](const auto& a, const auto& b) { return a.fireDate < b.fireDate; });
    // Rewrites the file without the due entries, so the next launch does not offer them again.
    if (!dueAtLaunch_.empty()) save();
    for (const Entry& entry : pending_) arm(entry);
}

LocalNotifications::~LocalNotifications() { RunLoop::main().cancelDelayedCalls(this); }

void LocalNotifications::schedule(const LocalNotification& notification) {
    pending_.push_back({nextId_++, notification});
    save();
    arm(pending_.back());
}

void LocalNotifications::schedule(std::string alertBody, Dictionary userInfo, Date fireDate) {
    LocalNotification notification;
    notification.alertBody = std::move(alertBody);
    notification.userInfo = std::move(userInfo);
    notification.fireDate = fireDate;
    schedule(notification);
}

// The run loop holds a copy of the notification and a weak reference, so neither the caller's
// object nor this one has to outlive the wait.
void LocalNotifications::presentNow(const LocalNotification& notification) {
    RunLoop::main().post([weak = weakFromThis<LocalNotifications>(), notification] {
        if (auto self = weak.lock()) self->timeCame(notification);
    });
}

// Clears only what is still scheduled; shown notifications and those kept for the launch stay.
void LocalNotifications::cancelAll() {
    RunLoop::main().cancelDelayedCalls(this);
    pending_.clear();
    save();
}

std::vector<LocalNotification> LocalNotifications::scheduled() const {
    std::vector<LocalNotification> result;
    for (const Entry& entry : pending_) result.push_back(entry.notification);
    return result;
}

void LocalNotifications::listenOn(LocalMessageChannel& channel) {
    channel.setHandler(kLocalMessageLocalNotification, [weak = weakFromThis<LocalNotifications>()](const Value& body) {
        auto self = weak.lock();
        if (!self) return;
        const Dictionary& userInfo = body.dictionary();
        // Notifications carry no id across the channel, so equal user-info identifies them. With
        // two equal ones shown, the older is opened and the other stays.
        auto it = std::find_if(self->shown_.begin(), self->shown_.end(),
                               [&](const LocalNotification& n) { return n.userInfo == userInfo; });
        if (it != self->shown_.end()) {
            self->openShown(static_cast<std::size_t>(it - self->shown_.begin()));
            return;
        }
        LocalNotification notification;
        notification.userInfo = userInfo;
        notification.fireDate = Date::now();
        // Goes straight to deliver() and not through timeCame(): the user has already opened it,
        // so it must not be parked in shown_ when the app is in the background.
        self->deliver(notification);
    });
}

bool LocalNotifications::openShown(std::size_t index) {
    if (index >= shown_.size()) return false;
    // Moved out and erased before delivery, because the handler may change shown_ and would make
    // the index or a reference into it invalid.
    LocalNotification notification = std::move(shown_[index]);
    shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(index));
    deliver(notification);
    return true;
}

std::optional<LocalNotification> LocalNotifications::takeLaunchNotification() {
    if (dueAtLaunch_.empty()) return std::nullopt;
    LocalNotification latest = std::move(dueAtLaunch_.back());
    // Earlier ones are discarded: with notifications due at 100 and 200, the one at 200 is
    // returned and the one at 100 is gone.
    dueAtLaunch_.clear();
    return latest;
}

void LocalNotifications::arm(const Entry& entry) {
    // A date already past gives a delay of 0: due at 1000 with the clock at 1012, the difference
    // of -12 is raised to 0.
    double delay = std::max(0.0, entry.notification.fireDate.timeIntervalSince1970 - Clock::current().wallTime());
    // The destructor cancels every call aimed at `this`, so the raw pointer never dangles.
    RunLoop::main().after(
        delay, [this, id = entry.id] { fire(id); }, this);
}

void LocalNotifications::fire(std::uint64_t id) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == pending_.end()) return;
    LocalNotification notification = std::move(it->notification);
    pending_.erase(it);
    // The entry leaves both the list and the file before anyone hears of it. If the app quits
    // during delivery, the next launch does not deliver it a second time, and a handler may
    // schedule more without disturbing this call.
    save();
    timeCame(notification);
}

void LocalNotifications::timeCame(const LocalNotification& notification) {
    if (foreground_) {
        deliver(notification);
        return;
    }
    // The badge is set only on this background path; in the foreground the number just travels
    // along to the handler.
    if (notification.badgeNumber > 0) IconBadge::sharedInstance()->setNumber(notification.badgeNumber);
    shown_.push_back(notification);
    logInfo("local-notifications", "a notification is shown and waits to be opened");
}

// Without a handler the notification is logged and dropped, not kept for later, so the handler has
// to be set before anything falls due.
void LocalNotifications::deliver(const LocalNotification& notification) {
    if (deliveryHandler_)
        deliveryHandler_(notification);
    else
        logWarning("local-notifications", "a notification fell due with nobody to receive it");
}

// Writes the whole pending list each time, in scheduling order; an empty list is written too,
// which clears the stored one.
void LocalNotifications::save() const {
    Array values;
    for (const Entry& entry : pending_) values.push_back(entry.notification.toValue());
    // A failed write is logged by the state file; the schedule holds for this run.
    (void)stateFile().write(Value(std::move(values)));
}

}  // namespace platform
