#pragma once
// Values attached to objects from outside their class, as the phone's associated objects
// were: one T per living object. An entry remembers its owner weakly, so an entry left by
// a destroyed object is never read by a new object at the same address (it is found stale
// and replaced); stale entries are swept whenever the table has doubled. Objects not held
// by a shared_ptr cannot carry values. Main thread only.

#include <memory>
#include <unordered_map>

#include "platform/foundation/Object.h"

namespace tavo {

template <typename T>
class AssociatedStorage {
public:
    // The value attached to `owner`, or null when none was.
    const T* find(const platform::Object& owner) const {
        auto found = entries_.find(&owner);
        if (found == entries_.end() || !isOwner(found->second, owner)) return nullptr;
        return &found->second.value;
    }

    // The value attached to `owner`, made fresh when there was none.
    T& at(const platform::Object& owner) {
        auto found = entries_.find(&owner);
        if (found != entries_.end() && isOwner(found->second, owner)) return found->second.value;
        if (entries_.size() >= sweepAt_) sweep();
        Entry& entry = entries_[&owner];
        entry = Entry{owner.weak_from_this(), T{}};
        return entry.value;
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const platform::Object> owner;
        T value;
    };

    static bool isOwner(const Entry& entry, const platform::Object& owner) {
        auto alive = entry.owner.lock();
        return alive && alive.get() == &owner;
    }

    void sweep() {
        std::erase_if(entries_, [](const auto& item) { return item.second.owner.expired(); });
        sweepAt_ = std::max<std::size_t>(64, entries_.size() * 2);
    }

    std::unordered_map<const platform::Object*, Entry> entries_;
    std::size_t sweepAt_ = 64;
};

}  // namespace tavo
