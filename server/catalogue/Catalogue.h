#pragma once
// The sample site, read from the JSON files of the data folder's "catalogue" folder:
// channels, videos, series with episodes, albums, users, comments, topics, tags and the
// home page. Read-only once loaded, so worker threads share it without a lock.
//
// Addresses in it begin with "{base}", replaced by the server's address when answered.
// Video entries carry a few stand-in fields whose names begin with "_" (the media set,
// the qualities, where the video is listed); `record` leaves them out.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace server {

class Catalogue {
public:
    // Nothing when a file is missing or is not what the generator writes.
    static std::optional<Catalogue> load(const std::filesystem::path& folder);

    const platform::Dictionary& channelList() const { return channelList_; }  // version, config, channels
    const platform::Array& channels() const;

    const platform::Dictionary* video(const std::string& flvid) const;
    // The video as the API answers it (stand-in fields left out); nil for an unknown id.
    platform::Value record(const std::string& flvid) const;
    platform::Array records(const std::vector<std::string>& flvids) const;

    // Listed videos of a channel; `isPre` "y" gives the trailers of the movie channel.
    std::vector<std::string> channelVideos(const std::string& cid, const std::string& isPre) const;
    std::vector<std::string> relatedVideos(const std::string& flvid) const;
    const platform::Dictionary* series(const std::string& operaId) const;
    // Every video id and every series id, in the catalogue's order.
    const std::vector<std::string>& videoIds() const { return videoOrder_; }
    std::vector<std::string> seriesIds() const;
    const platform::Dictionary* album(const std::string& aid) const;
    platform::Array comments(const std::string& flvid) const;
    const platform::Dictionary& home() const { return home_; }  // "top", "sections", "start_pic"
    const platform::Array& topics() const { return topics_; }
    const platform::Array& tags() const { return tags_; }
    const platform::Array& users() const { return users_; }

    static std::vector<std::string> ids(const platform::Value& list);  // texts of an array

private:
    platform::Dictionary channelList_;
    std::map<std::string, platform::Dictionary> videos_;
    std::vector<std::string> videoOrder_;
    std::map<std::string, platform::Dictionary> series_;
    std::map<std::string, platform::Dictionary> albums_;
    platform::Dictionary comments_;
    platform::Dictionary home_;
    platform::Array topics_;
    platform::Array tags_;
    platform::Array users_;
};

}  // namespace server
