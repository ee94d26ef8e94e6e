#pragma once
// What the embedded player shows under its panels: the engine's video surface, and over
// it, while the video is not yet playing, the backdrop view from the interface file with
// the playing video's still. Main thread only.

#include <functional>
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceOwner.h"

namespace tavo {

class PlayerStill;
class Video;

class PlayerPicture {
public:
    // `playing` answers the video the player shows (for a still that comes late).
    explicit PlayerPicture(std::function<std::shared_ptr<Video>()> playing);
    ~PlayerPicture();
    PlayerPicture(const PlayerPicture&) = delete;
    PlayerPicture& operator=(const PlayerPicture&) = delete;

    // Binds the backdrop to its outlet name; the part must then stay in place.
    void bind(platform::OutletTable& outlets);
    const std::shared_ptr<platform::ImageView>& backdrop() const { return backdrop_; }

    void setBackdropHidden(bool hidden);
    // Shows the still of `video` on the backdrop.
    void loadStill(const std::shared_ptr<Video>& video);
    // Puts `surface` under the backdrop in `host`, `width` × `height`; unless `always`, a
    // surface already in a view stays where it is.
    void placeSurface(platform::View& host, const std::shared_ptr<platform::View>& surface, double width, double height,
                      bool always);

private:
    std::function<std::shared_ptr<Video>()> playing_;
    std::shared_ptr<platform::ImageView> backdrop_;
    std::unique_ptr<PlayerStill> still_;  // made with the first picture asked for
};

}  // namespace tavo
