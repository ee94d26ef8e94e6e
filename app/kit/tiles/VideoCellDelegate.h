#pragma once
// What a row of video tiles reports to its host, by the tile's index within the row.

#include <cstdint>

namespace tavo {

class VideoCell;

class VideoCellDelegate {
public:
    virtual ~VideoCellDelegate() = default;
    virtual void selectedAtIndex(VideoCell& cell, std::uint32_t index) {}
    virtual void deletedAtIndex(VideoCell& cell, std::uint32_t index) {}
};

}  // namespace tavo
