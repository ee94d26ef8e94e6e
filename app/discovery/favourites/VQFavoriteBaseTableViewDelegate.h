#pragma once
// What the favourites list asks of its screen. Every operation is optional.

#include <cstdint>
#include <memory>
#include <vector>

namespace tavo {

class Video;

class VQFavoriteBaseTableViewDelegate {
public:
    virtual ~VQFavoriteBaseTableViewDelegate() = default;
    virtual void playWithVideos(const std::vector<std::shared_ptr<Video>>& videos, std::int32_t index,
                                std::int32_t totalCount) {}
    virtual void deleteWithVideo(const std::shared_ptr<Video>& video) {}
    // Enter (true) or leave edit mode.
    virtual void statusChangeToEdit(bool edit) {}
    virtual void changeEditBtnUserinterfaceEnable(bool enable) {}
};

}  // namespace tavo
