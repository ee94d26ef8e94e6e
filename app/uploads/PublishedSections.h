#pragma once
// The published list's sections: the user's videos grouped by the day of their save time,
// newest day first, and the shown videos brought up to date from a later answer.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/records/VideoSectionInfo.h"
#include "app/services/Video.h"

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

private:
    std::map<std::string, std::shared_ptr<VideoSectionInfo>> byDay_;  // main thread
};

}  // namespace tavo
