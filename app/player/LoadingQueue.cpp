#include "app/player/LoadingQueue.h"

#include "platform/media/QueuePlayer.h"

namespace tavo {

void LoadingQueue::load(const std::vector<std::string>& adUrls, const std::string& mainUrl, const Watchers& watchers) {
    player_.makeView();
    queue_.drop();
    player_.stopObservingTime();
    releasePlayer();
    for (const auto& url : adUrls) queue_.append(url, watchers.onStatus, watchers.onAdEnd);
    queue_.append(mainUrl, watchers.onStatus, watchers.onMainEnd);
    player_.start(queue_.items());
    // Sent when the item has opened, the report's request and the server's answer would take
    // turns with the first picture's decoding.
    report_.watchFirstPicture(player_.player()->videoOutput(), watchers.video);
}

void LoadingQueue::releasePlayer() {
    if (!player_.player()) return;
    report_.stopWatching();
    player_.release();
}

}  // namespace tavo
