#pragma once
// One day section of an upload list: the records (or videos) made that day, newest first,
// the day as a date (the creation date of its first member) and their count. The
// unpublished list builds it from upload records, the published list from videos.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"

namespace tavo {

class VideoSectionInfo : public platform::Object {
    TAVO_OBJECT(VideoSectionInfo, platform::Object)
public:
    using Members = std::vector<std::shared_ptr<platform::Object>>;

    Members& videosOfSection() { return videosOfSection_; }
    const Members& videosOfSection() const { return videosOfSection_; }
    void setVideosOfSection(Members members) { videosOfSection_ = std::move(members); }
    platform::Date sectionDate() const { return sectionDate_; }
    void setSectionDate(platform::Date date) { sectionDate_ = date; }
    std::uint32_t numberOfObjects() const { return numberOfObjects_; }
    void setNumberOfObjects(std::uint32_t count) { numberOfObjects_ = count; }

    // "sectionDate = <date>;numbersOfObject = <count>", the date as "yyyy-MM-dd HH:mm:ss +0000".
    std::string description() const;

private:
    Members videosOfSection_;  // owned; main thread
    platform::Date sectionDate_;
    std::uint32_t numberOfObjects_ = 0;
};

}  // namespace tavo
