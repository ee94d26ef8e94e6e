#pragma once
// Broadcast notifications by name.
//
// Posting is for the main thread (checked where main-thread checks are on); delivery is
// synchronous, in the order observers were added.
// An observation lives as long as its Subscription handle, and removeObserver() ends all
// observations of one observer at once; an observation ended during a post (even by the
// block being called) is never called afterwards.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Subscription.h"
#include "platform/foundation/Value.h"

namespace platform {

struct Notification {
    std::string name;
    std::shared_ptr<Object> object;  // the sender, may be null
    Dictionary userInfo;
};

class NotificationCenter {
public:
    using Block = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    // `observer` identifies the observer for removeObserver (may be null); `object`, when
    // given, limits delivery to notifications sent by that object.
    [[nodiscard]] Subscription addObserver(const void* observer, std::string name, const Object* object, Block block);
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, std::string_view name);

    void post(std::string name, std::shared_ptr<Object> object = nullptr, Dictionary userInfo = {});
    void post(const Notification& notification);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform
