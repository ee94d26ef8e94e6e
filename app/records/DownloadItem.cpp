/*
 * Builds download records from two sources, a video or an old store's item, and turns video ids
 * into file names and paths. Both factories fill one attribute dictionary under the names the
 * entity description declares, and those names tie a record to its database row. State and status
 * text are set as a pair in each factory. The path functions go through one name check, so a
 * rejected id yields no path in either folder.
 */
#include "app/records/DownloadItem.h"

#include "app/services/Tools.h"
#include "app/services/Video.h"

namespace tavo {

namespace {
// A file name's limit is 255 bytes; "vd_" and ".mp4" take 7 of them.
constexpr std::size_t kLongestId = 200;
}  // namespace

platform::EntityDescription DownloadItem::entityDescription() {
    using T = platform::AttributeType;
    // An attribute renamed here must be renamed in the setters and in both factories, since they
    // meet only through these strings.
    return platform::EntityDescription(kClassName, {
                                                       {"cid", T::Text},
                                                       {"flvid", T::Text},
                                                       {"pic", T::Text},
                                                       {"progress", T::Real},
                                                       {"size", T::Real},
                                                       {"state", T::Integer32},
                                                       {"textid", T::Text},
                                                       {"title", T::Text},
                                                       {"date", T::Date},
                                                       {"url", T::Text},
                                                       {"status", T::Text},
                                                       {"type", T::Integer32},
                                                       {"singer", T::Text},
                                                       {"duration", T::Text},
                                                       {"opera_id", T::Text},
                                                       {"vtype", T::Integer64},
                                                       {"definition", T::Text},
                                                   });
}

std::shared_ptr<DownloadItem> DownloadItem::initWithVideo(const Video& video, std::int64_t videoType) {
    auto item = platform::make<DownloadItem>();
    // An absent text leaves its attribute unset, whereas the old-store factory below writes an
    // empty text.
    auto copy = [&item](std::string_view name, const MaybeText& text) {
        if (text) item->setValue(name, *text);
    };
    copy("cid", video.cid());
    copy("flvid", video.flvid());
    copy("textid", video.textid());
    copy("title", video.title());
    copy("duration", video.duration());
    copy("opera_id", video.opera_id());
    // From here the attribute and video field names differ, so keep the pairs as they are: singer
    // holds the playURL value.
    copy("pic", video.mimg());
    copy("url", video.web_url());
    copy("singer", video.playURL());
    item->setVtype(videoType);
    item->setProgress(0);
    item->setSize(0);
    // The waiting state must go with the unfinished status text set below, as the two are stored
    // separately.
    item->setState(kWaiting);
    item->setType(kOwnType);
    item->setDate(platform::Date::now());
    item->setStatus(kDownloadUnfinishedStatus);
    item->setDefinition(kInitialDefinition);
    return item;
}

std::shared_ptr<DownloadItem> DownloadItem::intWithManageObject(const platform::Dictionary& old, std::int32_t type) {
    // The old store counts its dates from 2001-01-01.
    constexpr double kSecondsFrom1970To2001 = 978307200;
    auto item = platform::make<DownloadItem>();
    for (const char* same : {"cid", "flvid", "title", "duration", "opera_id"})
        item->setValue(same, checkData(old.get(same)));
    item->setPic(checkData(old.get("mpic")));
    item->setUrl(checkData(old.get("web_url")));
    // Reading through the text form accepts a kind stored either as a number or as digits.
    item->setVtype(platform::integerValueOfText(checkData(old.get("videotype"))));
    item->setTextid("");
    item->setSinger("");
    item->setType(type);
    item->setDefinition(kInitialDefinition);
    // Progress is zero even for an item that arrives finished, so state, not progress, tells
    // whether it is complete.
    item->setProgress(0);
    item->setSize(old.get("norma_filesize").doubleValue());
    const std::int32_t state = stateOfOldStatus(old.get("downloadStatus").integerValue());
    item->setState(state);
    // An old date of 86400 becomes 978393600, which is 2001-01-02 UTC.
    item->setDate(platform::Date::fromSeconds(old.get("create_date").doubleValue() + kSecondsFrom1970To2001));
    // Derived from the mapped state, so the two agree; only old status 1 gives the finished text.
    item->setStatus(state == kFinished ? kDownloadFinishedStatus : kDownloadUnfinishedStatus);
    return item;
}

// The old numbers overlap the queue's with other meanings: old 1 is finished, while the queue's 1
// is downloading. Old 4 and unknown numbers become waiting.
std::int32_t DownloadItem::stateOfOldStatus(std::int64_t status) {
    switch (status) {
        case 0: return kDownloading;
        case 1: return kFinished;
        case 2:
        case 3: return kPausedByUser;
        case 5: return kPausedBySystem;
        default: return kWaiting;
    }
}

std::string DownloadItem::checkData(const platform::Value& value) { return value.isNil() ? "" : value.stringValue(); }

std::optional<std::string> DownloadItem::fileNameForId(std::string_view flvid) {
    // The size counts bytes, not characters; a 200-byte id gives a 207-byte name.
    if (flvid.empty() || flvid.size() > kLongestId) return std::nullopt;
    // The prefix already keeps an id of ".." an ordinary name, "vd_...mp4".
    if (flvid.find('/') != std::string_view::npos || flvid.find('\0') != std::string_view::npos) return std::nullopt;
    return "vd_" + std::string(flvid) + ".mp4";
}

std::optional<std::string> DownloadItem::finishedPathForId(std::string_view flvid) {
    auto name = fileNameForId(flvid);
    // Nothing comes back for a rejected id, and pathInFolder may itself give nothing, so test the
    // result before use.
    return name ? Tools::pathInFolder(Tools::downloadFinishedPath(), *name) : std::nullopt;
}

std::optional<std::string> DownloadItem::partialPathForId(std::string_view flvid) {
    auto name = fileNameForId(flvid);
    return name ? Tools::pathInFolder(Tools::downloadTmpPath(), *name) : std::nullopt;
}

}  // namespace tavo
