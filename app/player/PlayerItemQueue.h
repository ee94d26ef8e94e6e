#pragma once
// The queue of a play cycle's items (the ads in order, the main item last), each watched for
// its status and its end for as long as the queue holds it. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Subscription.h"
#include "platform/media/PlayerItem.h"

namespace tavo {

class PlayerItemQueue {
public:
    using StatusHandler = std::function<void(const std::shared_ptr<platform::PlayerItem>&, int)>;

    const std::vector<std::shared_ptr<platform::PlayerItem>>& items() const { return items_; }
    // Appends an item over `url`: `onStatus` hears its status changes, `onEnd` its end.
    void append(const std::string& url, StatusHandler onStatus, std::function<void()> onEnd);
    // Stops watching the items and empties the queue.
    void drop();

private:
    std::vector<std::shared_ptr<platform::PlayerItem>> items_;
    std::vector<platform::Subscription> watches_;
};

}  // namespace tavo
