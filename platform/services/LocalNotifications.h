#pragma once
// Local notifications: scheduled for a wall-clock time, delivered to the running app at
// that time, or at the next launch when the app was not running then.
//
// Every scheduled notification is kept in the services' state file
// "localNotifications" until its time comes or it is cancelled. While the app runs, each
// one has a delayed call on the main run loop (so a ManualClock drives them in tests).
// When its time comes and the app is in the foreground, it goes to the delivery handler
// at once. In the background it is only shown, as the phone's notification centre would
// show it: it sets the icon badge when it carries a number and waits in shown() until the
// user opens it (openShown(), or a "local" message through the channel); only then does
// the app hear of it. (The app quits when it hears of one, so hearing of it while it is
// merely shown would end the app behind the user's back.)
// A new instance (the next launch) reads the file: what is still ahead is scheduled again;
// what fell due while nobody ran is taken out of the file and kept for the launch options
// (takeLaunchNotification), latest last. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/services/LocalNotification.h"

namespace platform {

class LocalMessageChannel;

class LocalNotifications final : public Object {
    TAVO_OBJECT(LocalNotifications, Object)
public:
    using DeliveryHandler = std::function<void(const LocalNotification&)>;

    static std::shared_ptr<LocalNotifications> sharedInstance();

    LocalNotifications();
    ~LocalNotifications() override;

    void schedule(const LocalNotification& notification);
    void schedule(std::string alertBody, Dictionary userInfo, Date fireDate);
    // Its time comes on the next turn of the main run loop, without a stay in the file.
    void presentNow(const LocalNotification& notification);
    void cancelAll();
    std::vector<LocalNotification> scheduled() const;

    void setDeliveryHandler(DeliveryHandler handler) { deliveryHandler_ = std::move(handler); }
    // The application layer tells whether the app is in the foreground (the default).
    void setForeground(bool foreground) { foreground_ = foreground; }

    // Shown in the background and not yet opened, oldest first.
    const std::vector<LocalNotification>& shown() const { return shown_; }
    // The user opens a shown notification: it leaves the list and goes to the app.
    bool openShown(std::size_t index);
    // Takes "local" messages of the channel: the user opened the notification with that
    // user-info (the first shown one that carries it, else a new one).
    void listenOn(LocalMessageChannel& channel);

    // The notification that fell due while the app was not running (the latest of them);
    // taking it clears the list.
    std::optional<LocalNotification> takeLaunchNotification();

private:
    struct Entry {
        std::uint64_t id;
        LocalNotification notification;
    };
    void arm(const Entry& entry);
    void fire(std::uint64_t id);
    void timeCame(const LocalNotification& notification);
    void deliver(const LocalNotification& notification);
    void save() const;

    std::vector<Entry> pending_;                  // scheduled, in scheduling order; main thread
    std::vector<LocalNotification> dueAtLaunch_;  // fell due while not running; main thread
    std::vector<LocalNotification> shown_;        // shown in the background, unopened; main thread
    bool foreground_ = true;                      // main thread
    std::uint64_t nextId_ = 1;                    // main thread
    DeliveryHandler deliveryHandler_;             // main thread
};

}  // namespace platform
