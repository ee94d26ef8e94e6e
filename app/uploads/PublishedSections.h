#pragma once
// The published list's sections: the user's videos grouped by the day of their save time,
// newest day first, and the shown videos brought up to date from a later answer.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/VideoSectionInfo.h"
#include "app/services/Video.h"
#include "platform/foundation/IndexPath.h"

namespace tavo {

class PublishedSections {
public:
    using Sections = std::vector<std::shared_ptr<VideoSectionInfo>>;
    using Videos = std::vector<std::shared_ptr<Video>>;

    void clear() { byDay_.clear(); }
    // Adds a page's videos to the sections of their days, in the order they came.
    void add(const Videos& videos);
    // The days, newest first, and their sections in that order.
    void list(std::vector<std::string>& days, Sections& sections) const;
    void erase(const std::string& day) { byDay_.erase(day); }
    // Takes the state, title, play count and picture of the fresh videos into the shown
    // ones of the same id; whether any was found.
    static bool refreshShown(const Sections& sections, const Videos& fresh);
    // Where the video of this id is shown. By id, not by object: a reload of the first page
    // (the minute's poll among them) puts new objects in the rows while a post is on its way.
    static std::optional<platform::IndexPath> pathOf(const Sections& sections, const std::string& flvid);

private:
    std::map<std::string, std::shared_ptr<VideoSectionInfo>> byDay_;  // main thread
};

}  // namespace tavo
