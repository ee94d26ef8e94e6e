#include "app/player/LoadingQueue.h"

#include "app/services/Video.h"
#include "platform/media/QueuePlayer.h"

namespace tavo {

void LoadingQueue::load(const AdModule::List& ads, const std::shared_ptr<Video>& video, const Watchers& watchers) {
    player_.makeView();
    queue_.drop();
    player_.stopObservingTime();
    releasePlayer();
    for (const auto& module : ads) queue_.append(module->play_url().value_or(""), watchers.onStatus, watchers.onAdEnd);
    queue_.append(video ? video->playURL().value_or("") : "", watchers.onStatus, watchers.onMainEnd);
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
