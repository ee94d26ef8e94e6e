#pragma once
// Who plays a video tapped in a subscription-feed list.

#include <cstddef>
#include <memory>

namespace tavo {

class Video;

class UserSubScriptionViewDataSourceDelegate {
public:
    virtual ~UserSubScriptionViewDataSourceDelegate() = default;
    virtual void goToPlayVCWithVideo(const std::shared_ptr<Video>& video, std::size_t index) {}
    virtual bool respondsToGoToPlayVC() const { return true; }
};

}  // namespace tavo
