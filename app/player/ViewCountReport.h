#pragma once
// The view-count report of a cycle's file choice. It goes once the queue's first item has
// opened (its first picture, a failure or a stop): sent with the opening, it would compete
// with it for the network and the processor, and the first picture would wait. Main thread
// only.

#include <functional>
#include <memory>

#include "platform/foundation/Subscription.h"
#include "platform/media/FrameSink.h"

namespace tavo {

class Video;

class ViewCountReport {
public:
    void setDue() { due_ = true; }
    // Sends the report of `video` when one is due.
    void sendDue(const std::shared_ptr<Video>& video);
    // Sends the report of `video` now (a quality change), due or not.
    static void send(const std::shared_ptr<Video>& video);
    // The first picture `output` presents sends the due report of the video `playing`
    // answers then.
    void watchFirstPicture(const std::shared_ptr<platform::FrameSink>& output,
                           std::function<std::shared_ptr<Video>()> playing);
    void stopWatching() { firstPicture_.cancel(); }

private:
    bool due_ = false;
    platform::Subscription firstPicture_;  // the player's pictures, until the first is out
};

}  // namespace tavo
