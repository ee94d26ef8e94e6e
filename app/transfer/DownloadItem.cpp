/*
 * Declares the attributes a download is stored with and fills a new record from a video. Both
 * halves meet only in the attribute names, plain strings, so a key renamed in one must be renamed
 * in the other. A new record leaves "type" and "singer" unset.
 */
#include "app/transfer/DownloadItem.h"

#include "app/services/Video.h"
#include "platform/foundation/Date.h"

namespace tavo {

platform::EntityDescription DownloadItem::entityDescription() {
    using T = platform::AttributeType;
    return platform::EntityDescription(kClassName, {
        {"cid", T::Text},       {"flvid", T::Text},     {"pic", T::Text},      {"progress", T::Real},
        {"size", T::Real},      {"state", T::Integer32}, {"textid", T::Text},  {"title", T::Text},
        {"date", T::Date},      {"url", T::Text},       {"status", T::Text},   {"type", T::Integer32},
        {"singer", T::Text},    {"duration", T::Text},  {"opera_id", T::Text}, {"vtype", T::Integer64},
        {"definition", T::Text},
    });
}

std::shared_ptr<DownloadItem> DownloadItem::initWithVideo(const Video& video, std::int32_t videoType) {
    auto item = std::make_shared<DownloadItem>();
    auto text = [&](std::string_view key, const MaybeText& value) {
        // A text the video lacks leaves its attribute unset instead of storing an empty string.
        if (value) item->setValue(key, platform::Value(*value));
    };
    text("cid", video.cid());
    text("flvid", video.flvid());
    text("pic", video.mimg());
    text("textid", video.textid());
    text("title", video.title());
    text("duration", video.duration());
    text("url", video.web_url());
    text("opera_id", video.opera_id());
    item->setValue("vtype", platform::Value(std::int64_t(videoType)));
    item->setValue("definition", platform::Value("wvga"));
    item->setValue("status", platform::Value("未完成"));
    // State 4 is waiting: the record starts nothing itself, and the queue's scheduler picks it up
    // once no row is downloading.
    item->setValue("state", platform::Value(std::int64_t(4)));
    item->setValue("progress", platform::Value(0.0));
    // Zero stands for a size not yet known; DownloadFiles then reports no finished file and a held
    // share of 0.
    item->setValue("size", platform::Value(0.0));
    item->setValue("date", platform::Value(platform::Date::now()));
    return item;
}

}  // namespace tavo
