/*
 * Builds items and keeps them together with the subscriptions that watch them, so that clearing
 * the subscriptions silences the callbacks before the items go.
 */
#include "app/player/PlayerItemQueue.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace tavo {

using platform::PlayerItem;

void PlayerItemQueue::append(const std::string& url, StatusHandler onStatus, std::function<void()> onEnd) {
    auto item = PlayerItem::playerItemWithURL(url);
    // A strong pointer could make the item keep itself alive through its own observer.
    std::weak_ptr<PlayerItem> weakItem = item;
    watches_.push_back(item->observeStatus([onStatus = std::move(onStatus), weakItem](int status) {
        if (auto watched = weakItem.lock()) onStatus(watched, status);
    }));
    watches_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::kPlayerItemDidPlayToEndTimeNotification, item.get(),
        [onEnd = std::move(onEnd)](const platform::Notification&) { onEnd(); }));
    items_.push_back(std::move(item));
}

void PlayerItemQueue::drop() {
    watches_.clear();
    // The items may be telling their observers right now: they leave on a later turn.
    platform::RunLoop::main().post([retired = std::move(items_)] {});
    // A moved-from vector has no promised content, so it is emptied explicitly.
    items_.clear();
}

}  // namespace tavo
