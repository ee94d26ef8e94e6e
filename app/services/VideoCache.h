#pragma once
// An older record of a downloaded video with its chosen stream ("qvga"); kept for the
// stores that still hold it, nothing new is written in this form.

#include <atomic>
#include <cstdint>
#include <memory>

#include "app/services/RecordValue.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace tavo {

// The fields, in columns the formatter would wrap into one long line:
// clang-format off
#define TAVO_VIDEO_CACHE_TEXT_FIELDS(X)                                                     \
    X(bimg, Bimg) X(vid, Vid) X(textid, Textid) X(img, Img) X(key, Key) X(tag, Tag)         \
    X(Subject, Subject) X(filesize, Filesize) X(totaltime, Totaltime) X(url, Url)           \
    X(type, Type) X(operateTime, OperateTime) X(flvid, Flvid) X(bpic, Bpic) X(title, Title) \
    X(cid, Cid)
// clang-format on

class VideoCache : public platform::Object {
    TAVO_OBJECT(VideoCache, platform::Object)
public:
#define TAVO_VIDEO_CACHE_ACCESSORS(name, Name)        \
    const MaybeText& name() const { return name##_; } \
    void set##Name(MaybeText value) { name##_ = std::move(value); }
    TAVO_VIDEO_CACHE_TEXT_FIELDS(TAVO_VIDEO_CACHE_ACCESSORS)
#undef TAVO_VIDEO_CACHE_ACCESSORS

    std::int32_t hd() const { return hd_; }
    void setHd(std::int32_t value) { hd_ = value; }
    std::int32_t downloadStatus() const { return downloadStatus_; }
    void setDownloadStatus(std::int32_t value) { downloadStatus_ = value; }
    float progress() const { return progress_; }
    void setProgress(float value) { progress_ = value; }

    static std::shared_ptr<VideoCache> videoWithDictionary(const platform::Dictionary& item);
    static MaybeText stringWithObject(const platform::Value& value) { return tavo::stringWithObject(value); }

private:
#define TAVO_VIDEO_CACHE_MEMBER(name, Name) MaybeText name##_;
    TAVO_VIDEO_CACHE_TEXT_FIELDS(TAVO_VIDEO_CACHE_MEMBER)  // main thread
#undef TAVO_VIDEO_CACHE_MEMBER
    std::atomic<std::int32_t> hd_{0};  // the numbers are read whole from any thread
    std::atomic<std::int32_t> downloadStatus_{0};
    std::atomic<float> progress_{0};
};

}  // namespace tavo
