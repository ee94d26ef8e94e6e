#pragma once
// Background tasks. On the phone, work begun in a background task may go on for a while
// after the app leaves the screen; a desktop app is never suspended, so a task here simply
// runs on and never expires. The count of open tasks is kept so that tests and the driver
// can see that the app began and ended its tasks. Main thread only.

#include <cstdint>
#include <memory>
#include <set>

#include "platform/foundation/Object.h"

namespace platform {

using BackgroundTaskIdentifier = std::uint32_t;
inline constexpr BackgroundTaskIdentifier kInvalidBackgroundTask = 0;

class BackgroundTasks final : public Object {
    TAVO_OBJECT(BackgroundTasks, Object)
public:
    static std::shared_ptr<BackgroundTasks> sharedInstance();

    BackgroundTaskIdentifier begin();
    // Ending an unknown or already ended identifier does nothing.
    void end(BackgroundTaskIdentifier identifier);
    std::size_t openCount() const { return open_.size(); }
    std::uint64_t begunCount() const { return begun_; }

    // The platform's multitasking query: a desktop always goes on in the background.
    static bool isMultitaskingSupported() { return true; }

private:
    std::set<BackgroundTaskIdentifier> open_;  // main thread
    BackgroundTaskIdentifier next_ = 1;        // main thread
    std::uint64_t begun_ = 0;                  // main thread
};

}  // namespace platform
