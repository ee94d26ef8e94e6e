#pragma once
// Process-wide single instances, created on first use. Each one registers a reset with
// one list, so a test can start from a fresh world with platform::testing::resetWorld().

#include <functional>
#include <memory>
#include <mutex>

namespace platform {

namespace detail {
void registerSingletonReset(std::function<void()> reset);
}

template <typename T>
std::shared_ptr<T> sharedInstance() {
    static std::recursive_mutex mutex;  // a constructor may ask for another single instance
    static std::shared_ptr<T> instance;
    std::lock_guard lock(mutex);
    if (!instance) {
        instance = std::make_shared<T>();
        detail::registerSingletonReset([] {
            std::shared_ptr<T> old;
            {
                std::lock_guard relock(mutex);
                old.swap(instance);
            }
            // `old` is destroyed outside the lock: its destructor may touch other singletons.
        });
    }
    return instance;
}

namespace testing {
// Drops every single instance (newest first), so the next use creates a fresh one.
void resetWorld();
}  // namespace testing

}  // namespace platform
