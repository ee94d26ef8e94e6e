#pragma once
// The picture behind the embedded player while its video loads: the playing video's own
// picture over a stock backdrop. An answer that comes for a video the player no longer
// shows is dropped, and a load under way ends with the still. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/services/ImageLoading.h"
#include "platform/ui/ImageView.h"

namespace tavo {

class Video;

class PlayerStill {
public:
    // `playing` answers the video the player shows when the picture comes.
    PlayerStill(std::shared_ptr<platform::ImageView> view, std::function<std::shared_ptr<Video>()> playing);
    ~PlayerStill();
    PlayerStill(const PlayerStill&) = delete;
    PlayerStill& operator=(const PlayerStill&) = delete;

    // Shows the picture of `video`; nothing to do when it shows or waits for it already.
    void load(const std::shared_ptr<Video>& video);

private:
    // Shared with the loader's answer, which may come after the still is gone.
    struct Pending {
        platform::ImageLoadId id = 0;
        std::string videoId;  // whose picture shows or is awaited
    };
    std::shared_ptr<platform::ImageView> view_;
    std::function<std::shared_ptr<Video>()> playing_;
    std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};

}  // namespace tavo
