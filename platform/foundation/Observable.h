#pragma once
// An observable property: the key-value observation the app relies on. Observers get the
// new value after each change, and optionally once at once with the current value.

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Subscription.h"

namespace platform {

template <typename T>
class Observable {
public:
    using Observer = std::function<void(const T&)>;

    Observable() : observers_(std::make_shared<List>()) {}
    explicit Observable(T initial) : value_(std::move(initial)), observers_(std::make_shared<List>()) {}

    const T& get() const { return value_; }
    void set(T value) {
        value_ = std::move(value);
        auto snapshot = observers_->entries;  // an observer may unsubscribe while notified
        for (const auto& entry : snapshot)
            if (*entry->alive) entry->observer(value_);
    }

    [[nodiscard]] Subscription observe(Observer observer, bool initial = false) {
        auto entry = std::make_shared<Entry>(Entry{std::move(observer), std::make_shared<bool>(true)});
        observers_->entries.push_back(entry);
        if (initial) entry->observer(value_);
        std::weak_ptr<List> weakList = observers_;
        return Subscription([weakList, entry] {
            *entry->alive = false;
            if (auto list = weakList.lock()) std::erase(list->entries, entry);
        });
    }

private:
    struct Entry {
        Observer observer;
        std::shared_ptr<bool> alive;
    };
    struct List {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    T value_{};
    std::shared_ptr<List> observers_;
};

}  // namespace platform
