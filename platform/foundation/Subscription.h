#pragma once
// A handle on an observation (a notification, an observable property). Destroying the
// handle ends the observation, so an observer that keeps its handles as members can never
// be called after it is gone.

#include <functional>
#include <utility>
#include <vector>

namespace platform {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel() {
        if (auto c = std::exchange(cancel_, nullptr)) c();
    }
    bool active() const { return cancel_ != nullptr; }

private:
    std::function<void()> cancel_;
};

// Several subscriptions owned together: `subscriptions_ += center.addObserver(...)`.
class Subscriptions {
public:
    Subscriptions& operator+=(Subscription s) {
        items_.push_back(std::move(s));
        return *this;
    }
    void clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }

private:
    std::vector<Subscription> items_;
};

}  // namespace platform
