#pragma once
// One offline download. The plain record hands a new item to the queue; the download
// database keeps one row of the entity of the same name per item, and the queue copies the
// record's fields into a new row (a record is never stored itself).
//
// A row's two files are named by its video id, "vd_<id>.mp4": the finished file in the
// "DownloadFinished" folder and the partial file in "DownloadTmp". An id that could name a
// file anywhere else (a "/", a NUL, an empty or overlong id) names no file at all.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/store/StoreModel.h"

namespace platform {
class StoreObject;
}

namespace tavo {

class Video;

// The texts of the rows' "status", which are also the list's section names.
inline constexpr const char* kDownloadUnfinishedStatus = "未完成";
inline constexpr const char* kDownloadFinishedStatus = "已完成";

class DownloadItem : public platform::Object {
    TAVO_OBJECT(DownloadItem, platform::Object)
public:
    // Queue states.
    enum State : std::int32_t {
        kDownloading = 1,
        kFinished = 2,
        kPausedByUser = 3,
        kWaiting = 4,
        kPausedBySystem = 5,
        kWaitingHeldForEdit = 6,
        kDownloadingHeldForEdit = 7,
    };
    static constexpr std::int32_t kOwnType = -1;  // origin code of every row this program writes
    static constexpr const char* kInitialDefinition = "wvga";

    // The download database's entity of the same name, with the record's attributes.
    static platform::EntityDescription entityDescription();

    // A record for a video a player page adds: state 4, "未完成", quality "wvga", now.
    static std::shared_ptr<DownloadItem> initWithVideo(const Video& video, std::int64_t videoType);
    // A record from an item of an older version's store, its values under the old attribute
    // names ("mpic", "web_url", "videotype", "norma_filesize", "downloadStatus" and
    // "create_date" of its cache information); unfinished items start again from nothing.
    static std::shared_ptr<DownloadItem> intWithManageObject(const platform::Dictionary& old, std::int32_t type);
    // The queue state of an older version's download status.
    static std::int32_t stateOfOldStatus(std::int64_t status);
    // The empty text for an absent value, else its text form.
    static std::string checkData(const platform::Value& value);

    // "vd_<id>.mp4" when the id can name a file inside a folder; nothing otherwise.
    static std::optional<std::string> fileNameForId(std::string_view flvid);
    // The finished and the partial file of a video id, when it names one.
    static std::optional<std::string> finishedPathForId(std::string_view flvid);
    static std::optional<std::string> partialPathForId(std::string_view flvid);

    // Attributes by name, as the download database names them.
    const platform::Value& valueForKey(std::string_view name) const { return attributes_.get(name); }
    void setValue(std::string_view name, platform::Value value) { attributes_.set(name, std::move(value)); }

    std::string cid() const { return text("cid"); }
    void setCid(std::string value) { setValue("cid", std::move(value)); }
    std::string flvid() const { return text("flvid"); }
    void setFlvid(std::string value) { setValue("flvid", std::move(value)); }
    std::string pic() const { return text("pic"); }
    void setPic(std::string value) { setValue("pic", std::move(value)); }
    double progress() const { return valueForKey("progress").doubleValue(); }
    void setProgress(double value) { setValue("progress", value); }
    double size() const { return valueForKey("size").doubleValue(); }
    void setSize(double value) { setValue("size", value); }
    std::int32_t state() const { return static_cast<std::int32_t>(valueForKey("state").integerValue()); }
    void setState(std::int32_t value) { setValue("state", value); }
    std::string textid() const { return text("textid"); }
    void setTextid(std::string value) { setValue("textid", std::move(value)); }
    std::string title() const { return text("title"); }
    void setTitle(std::string value) { setValue("title", std::move(value)); }
    platform::Date date() const { return valueForKey("date").date(); }
    void setDate(platform::Date value) { setValue("date", value); }
    std::string url() const { return text("url"); }
    void setUrl(std::string value) { setValue("url", std::move(value)); }
    std::string status() const { return text("status"); }
    void setStatus(std::string value) { setValue("status", std::move(value)); }
    std::int32_t type() const { return static_cast<std::int32_t>(valueForKey("type").integerValue()); }
    void setType(std::int32_t value) { setValue("type", value); }
    std::string singer() const { return text("singer"); }
    void setSinger(std::string value) { setValue("singer", std::move(value)); }
    std::string duration() const { return text("duration"); }
    void setDuration(std::string value) { setValue("duration", std::move(value)); }
    std::string opera_id() const { return text("opera_id"); }
    // Kept for callers to come; nothing in the app calls it yet.
    void setOpera_id(std::string value) { setValue("opera_id", std::move(value)); }
    std::int64_t vtype() const { return valueForKey("vtype").integerValue(); }
    void setVtype(std::int64_t value) { setValue("vtype", value); }
    std::string definition() const { return text("definition"); }
    void setDefinition(std::string value) { setValue("definition", std::move(value)); }

    // Every attribute the record holds, for the copy into a new row.
    const platform::Dictionary& attributes() const { return attributes_; }

private:
    std::string text(std::string_view name) const { return valueForKey(name).stringValue(); }

    platform::Dictionary attributes_;  // main thread
};

}  // namespace tavo
