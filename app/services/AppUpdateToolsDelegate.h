#pragma once
// How the settings page hears the outcome of a version check: 0 the check failed, 1 up to
// date, 2 a newer version is in the store.

#include <cstdint>

namespace tavo {

class AppUpdateToolsDelegate {
public:
    virtual ~AppUpdateToolsDelegate() = default;
    virtual void needToUpdate(std::int32_t isNeedToUpdate) = 0;
};

}  // namespace tavo
