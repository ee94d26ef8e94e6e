/*
 * Groups videos by the date part of their save time, in a map from day text to section. Adding a
 * page builds a new section object for each day it touches, and listing copies the map out with
 * the latest day first. Sections listed earlier therefore miss later pages until they are listed
 * again. The two static functions work on listed sections alone and match videos by flvid.
 */
#include "app/uploads/PublishedSections.h"

#include <algorithm>

#include "app/uploads/VQDateTableSectionView.h"
#include "platform/foundation/Date.h"

namespace tavo {

using namespace platform;

namespace {

// "2014-05-03 12:30:00" gives "2014-05-03". Without a space, find returns npos and the whole text
// is the day; a missing save time gives "", which forms a group of its own.
std::string dayOf(const std::shared_ptr<Video>& video) {
    const std::string saved = video->savetime().value_or("");
    return saved.substr(0, saved.find(' '));
}

}  // namespace

void PublishedSections::add(const Videos& videos) {
    std::vector<std::string> days;
    for (const auto& video : videos)
        if (std::find(days.begin(), days.end(), dayOf(video)) == days.end()) days.push_back(dayOf(video));
    for (const std::string& day : days) {
        VideoSectionInfo::Members members;
        // Starting from the day's earlier members keeps a day split over two pages in one section.
        // Ids are not compared, so reloading a page already added needs clear() first, or its rows
        // appear twice.
        if (auto found = byDay_.find(day); found != byDay_.end()) members = found->second->videosOfSection();
        for (const auto& video : videos)
            if (dayOf(video) == day) members.push_back(video);
        auto section = make<VideoSectionInfo>();
        // The count has to be read before the next line moves the members away.
        section->setNumberOfObjects(static_cast<std::uint32_t>(members.size()));
        section->setVideosOfSection(std::move(members));
        section->setSectionDate(parseDate(day, VQDateTableSectionView::kDayFormat).value_or(Date{}));
        byDay_[day] = section;
    }
}

void PublishedSections::list(std::vector<std::string>& days, Sections& sections) const {
    days.clear();
    for (const auto& [day, section] : byDay_) days.push_back(day);
    // Sorting through reverse iterators gives descending order. Comparing text is enough because
    // year, month and day have fixed widths, and "" comes last.
    std::sort(days.rbegin(), days.rend());
    sections.clear();
    for (const std::string& day : days) sections.push_back(byDay_.at(day));
}

bool PublishedSections::refreshShown(const Sections& sections, const Videos& fresh) {
    bool changed = false;
    for (const auto& section : sections)
        for (auto& member : section->videosOfSection()) {
            // Members of another type than Video are skipped, here and in pathOf.
            auto shown = std::dynamic_pointer_cast<Video>(member);
            if (!shown) continue;
            for (const auto& video : fresh) {
                if (video->flvid() != shown->flvid()) continue;
                shown->setVideo_status(video->video_status());
                shown->setTitle(video->title());
                shown->setTimes(video->times());
                shown->setImg(video->img());
                changed = true;
            }
        }
    return changed;
}

std::optional<IndexPath> PublishedSections::pathOf(const Sections& sections, const std::string& flvid) {
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const auto& members = sections[s]->videosOfSection();
        for (std::size_t row = 0; row < members.size(); ++row) {
            auto shown = std::dynamic_pointer_cast<Video>(members[row]);
            if (shown && shown->flvid() == flvid) return IndexPath{s, row};
        }
    }
    return std::nullopt;
}

}  // namespace tavo
