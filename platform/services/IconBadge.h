#pragma once
// The number on the app's icon. There is no icon to draw it on here, but the app sets it
// (to 0 on becoming active, to 1 with the downloads-finished notice) and expects it to
// stay between runs, so it is kept in the services' state file "badge". Main thread only.

#include <memory>

#include "platform/foundation/Object.h"

namespace platform {

class IconBadge final : public Object {
    TAVO_OBJECT(IconBadge, Object)
public:
    static std::shared_ptr<IconBadge> sharedInstance();

    IconBadge();
    long long number() const { return number_; }
    void setNumber(long long number);

private:
    long long number_ = 0;  // main thread
    long long kept_ = 0;    // what the state file holds (0 when missing or unreadable)
};

}  // namespace platform
