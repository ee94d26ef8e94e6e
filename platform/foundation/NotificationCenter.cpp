/*
 * Keeps a list of observers and calls the blocks of those that match a posted notification by name
 * and object. Registering, removing and posting all go through one State guarded by a mutex. A
 * post copies the matching entries under the lock and runs their blocks after releasing it, so a
 * block may itself add, remove or post.
 */
#include "platform/foundation/NotificationCenter.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/foundation/MainThread.h"

namespace platform {

struct NotificationCenter::State {
    struct Entry {
        const void* observer;
        std::string name;
        const Object* object;
        Block block;
        // A post works on its own copy of the list, so erasing an entry is not enough to stop it;
        // this flag reaches the copy. It is atomic because the removal may happen on another
        // thread.
        std::atomic<bool> alive{true};
    };
    // Posts come from the main thread; a Subscription may end on another (an object freed
    // there), so the list stays guarded.
    std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;

    // `match` runs with the mutex held, so it must not call back into the center.
    void removeIf(const std::function<bool(const Entry&)>& match) {
        std::lock_guard lock(mutex);
        std::erase_if(entries, [&](const std::shared_ptr<Entry>& e) {
            if (!match(*e)) return false;
            e->alive = false;
            return true;
        });
    }
};

NotificationCenter::NotificationCenter() : state_(std::make_shared<State>()) {}
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;  // never destroyed before the observers it serves
    return center;
}

Subscription NotificationCenter::addObserver(const void* observer, std::string name, const Object* object,
                                             Block block) {
    auto entry = std::make_shared<State::Entry>();
    entry->observer = observer;
    entry->name = std::move(name);
    entry->object = object;
    entry->block = std::move(block);
    {
        std::lock_guard lock(state_->mutex);
        state_->entries.push_back(entry);
    }
    // Weak pointers let a Subscription outlive the center or its entry; ending it then does
    // nothing.
    std::weak_ptr<State> weakState = state_;
    std::weak_ptr<State::Entry> weakEntry = entry;
    return Subscription([weakState, weakEntry] {
        auto state = weakState.lock();
        auto entry = weakEntry.lock();
        if (!state || !entry) return;
        // Matches the entry itself, so another registration of the same observer and name stays.
        state->removeIf([&](const State::Entry& e) { return &e == entry.get(); });
    });
}

void NotificationCenter::removeObserver(const void* observer) {
    // Without this, a null would remove every entry registered without an observer.
    if (!observer) return;
    state_->removeIf([&](const State::Entry& e) { return e.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, std::string_view name) {
    if (!observer) return;
    state_->removeIf([&](const State::Entry& e) { return e.observer == observer && e.name == name; });
}

void NotificationCenter::post(std::string name, std::shared_ptr<Object> object, Dictionary userInfo) {
    post(Notification{std::move(name), std::move(object), std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    // Observers may take the main thread for granted: work on other threads posts through
    // the main run loop.
    requireMainThread("NotificationCenter::post");
    std::vector<std::shared_ptr<State::Entry>> matching;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& e : state_->entries) {
            if (e->name != notification.name) continue;
            // An entry with a null object hears the name from any sender.
            if (e->object && e->object != notification.object.get()) continue;
            matching.push_back(e);
        }
    }
    // The flag is read just before each call, so an observer removed by an earlier block of this
    // post is skipped. One added during the post is not in the copy and waits for the next.
    for (const auto& e : matching)
        if (e->alive) e->block(notification);
}

}  // namespace platform
