#pragma once
// An operation of an object as a callback that holds the object weakly: the buttons, gestures,
// alerts and copies that call back may outlive it, and then call nothing.

#include <functional>
#include <memory>
#include <utility>

namespace tavo {

template <typename T, typename... Args>
std::function<void(Args...)> weakCall(std::weak_ptr<T> weak, void (T::*operation)(Args...)) {
    return [weak = std::move(weak), operation](Args... args) {
        if (auto self = weak.lock()) (self.get()->*operation)(std::forward<Args>(args)...);
    };
}

}  // namespace tavo
