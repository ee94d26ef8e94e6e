#pragma once
// The files of a play-information answer for the cycle's player type (progressive files or
// the segmented stream): the quality tags they offer, the one that plays, and the choice
// between them by the preferred quality; and a local recording's duration, which its item
// tells instead of an answer. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

namespace platform {
class PlayerItem;
}

namespace tavo {

class Video;

class PlayFiles {
public:
    enum Type : std::int32_t { kProgressive = 0, kSegmented = 1 };
    // Quality tags, best first: progressive files and segmented streams.
    static const std::vector<std::string>& progressiveTags();
    static const std::vector<std::string>& segmentedTags();

    std::int32_t playerType() const { return playerType_; }
    void setPlayerType(std::int32_t type) { playerType_ = type; }
    // The segmented stream when `segmentedAllowed`, the server's switch is on and the video
    // (`duration` in milliseconds, as text) is longer than the switch's duration in whole
    // seconds; progressive files otherwise.
    void choosePlayerType(bool segmentedAllowed, const std::string& duration);
    const std::vector<std::string>& qualities() const { return qualities_; }
    const std::string& quality() const { return quality_; }
    void setQuality(std::string tag) { quality_ = std::move(tag); }
    const platform::Dictionary& rfiles() const { return rfiles_; }
    const platform::Value& rfilesDic() const { return rfilesDic_; }
    void setRfilesDic(platform::Value list) { rfilesDic_ = std::move(list); }

    // Keeps the entries of the "rfiles" list whose type is a tag of the player type.
    void parsePlayUrls(const platform::Value& rfiles);
    // The preferred tag (the server's, else the user's), in the form of the player type.
    std::optional<std::string> praseSelectQuality() const;
    // The tags to try for `preferred`: it and the lower ones, then the higher ones.
    std::vector<std::string> sortQuality(const std::string& preferred) const;
    // Chooses the tag that plays and returns its address; none when no entry fits.
    std::optional<std::string> selectPlayURL();
    std::optional<std::string> getUrlWithQuality(const std::string& tag) const;
    // A local recording's duration is its item's, once the item knows it.
    static void takeDuration(const platform::PlayerItem& item, const std::shared_ptr<Video>& video);

private:
    const std::vector<std::string>& typeTags() const;

    std::vector<std::string> qualities_;  // tags of the last answer's files
    std::string quality_;                 // the tag that plays
    std::int32_t playerType_ = kProgressive;
    platform::Dictionary rfiles_;  // tag -> file entry, current player type
    platform::Value rfilesDic_;    // the answer's raw "rfiles" list
};

}  // namespace tavo
