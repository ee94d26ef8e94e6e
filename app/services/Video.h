#pragma once
// The video record of the whole client. Its fields are named as the site's JSON API names
// them and, but for four, hold texts, so screens show counts and titles as received and send
// ids back unchanged. Absent (no value) and the empty text are kept apart.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/services/RecordValue.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace tavo {

class DownloadItem;
class VQUploadVideo;

// Text fields: reader, writer suffix, and the key of an API item that fills it ("" when
// the API factory leaves it alone).
#define TAVO_VIDEO_TEXT_FIELDS(X)              \
    X(flvid, Flvid, "flvid")                   \
    X(title, Title, "title")                   \
    X(web_url, Web_url, "web_url")             \
    X(m_url, M_url, "m_url")                   \
    X(img, Img, "img")                         \
    X(mimg, Mimg, "mimg")                      \
    X(bimg, Bimg, "bimg")                      \
    X(update_info, Update_info, "update_info") \
    X(finished, Finished, "finished")          \
    X(vid_sum, Vid_sum, "vid_sum")             \
    X(comment, Comment, "comment")             \
    X(times, Times, "times")                   \
    X(vote_times, Vote_times, "vote_times")    \
    X(share_times, Share_times, "share_times") \
    X(opera_id, Opera_id, "opera_id")          \
    X(m_copyright, M_copyright, "m_copyright") \
    X(need_token, Need_token, "need_token")    \
    X(vtype, Vtype, "vtype")                   \
    X(v_title, V_title, "v_title")             \
    X(titleShort, TitleShort, "")              \
    X(play_time, Play_time, "play_time")       \
    X(referer, Referer, "referer")             \
    X(definition, Definition, "")              \
    X(textid, Textid, "")                      \
    X(cid, Cid, "")                            \
    X(duration, Duration, "totaltime")         \
    X(introduce, Introduce, "introduce")       \
    X(tags, Tags, "tags")                      \
    X(index, Index, "index")                   \
    X(user_id, User_id, "user_id")             \
    X(savetime, Savetime, "savetime")          \
    X(url_host, Url_host, "url_host")          \
    X(opera_title, Opera_title, "opera_title") \
    X(photo, Photo, "photo")                   \
    X(nickname, Nickname, "nickname")          \
    X(upload_time, Upload_time, "upload_time") \
    X(vote_vid, Vote_vid, "vote_vid")          \
    X(praise_times, Praise_times, "votes")     \
    X(server_time, Server_time, "server_time") \
    X(voted, Voted, "voted")                   \
    X(localed, Localed, "")                    \
    X(m_download, M_download, "")              \
    X(token, Token, "")                        \
    X(sub_type, Sub_type, "sub_type")

class Video : public platform::Object {
    TAVO_OBJECT(Video, platform::Object)
public:
    TAVO_VIDEO_TEXT_FIELDS(TAVO_RECORD_TEXT_ACCESSORS)

    // The address to play: a file URL of a local copy, or the stream the player chose.
    const MaybeText& playURL() const { return playURL_; }
    void setPlayURL(MaybeText url) { playURL_ = std::move(url); }
    std::int32_t video_status() const { return videoStatus_; }
    void setVideo_status(std::int32_t status) { videoStatus_ = status; }
    const platform::Value& status() const { return status_; }
    void setStatus(platform::Value status) { status_ = std::move(status); }
    // Taken unchanged from the answer; an album's is a dictionary "aid", "title", "img", "num".
    const platform::Value& sub_content() const { return subContent_; }
    void setSub_content(platform::Value content) { subContent_ = std::move(content); }

    std::string description() const;

    // Factories: each returns a new record, or nothing where said.
    static std::shared_ptr<Video> videoWithDictionary(const platform::Dictionary& item);
    // Nothing unless `items` is an array; elements that are not dictionaries are skipped.
    static std::optional<std::vector<std::shared_ptr<Video>>> videosWithDictionary(const platform::Value& items);
    // The "aps" dictionary of a push; nothing without its "m" entry.
    static std::shared_ptr<Video> videoWithPushDictionary(const platform::Dictionary& aps);
    // The two factories from the stores' records are defined beside them
    // (app/records/VideoFromStores.cpp): the services include no record of the stores.
    static std::shared_ptr<Video> videoWithManagedObject(const DownloadItem& item);
    // Whether the record stands for a row of the download database (videoWithManagedObject),
    // as the stored object itself did on the phone: the engine keeps no history for those.
    bool isDownloadedCopy() const { return isDownloadedCopy_; }
    static std::shared_ptr<Video> videoWithUploadVideo(const VQUploadVideo& upload);

    static MaybeText stringWithObject(const platform::Value& value) { return tavo::stringWithObject(value); }
    // Kept for callers to come; nothing in the app calls it yet.
    static MaybeText insertTime(const platform::Dictionary& dictionary, std::string_view key);
    static bool checkVideoisDelete(const Video& video);
    static bool isAblumType(const Video& video);
    static std::string getAlbumID(const Video& video);
    static std::string getAlbumNum(const Video& video);
    // Kept for callers to come; nothing in the app calls these yet.
    static std::string getAlbumTitle(const Video& video);
    static std::string getAlbumImg(const Video& video);
    // The value of the "t" pair of a query text; the empty text when there is none.
    static std::string getToken(const MaybeText& query);

private:
    class ItemKeys;
    struct KeyUse;
    class PageShape;

    static KeyUse useOfKey(std::string_view key);
    // `page`, when given, remembers what each place of the items before this one filled.
    static std::shared_ptr<Video> videoWithItem(const platform::Dictionary& item, PageShape* page);
    void take(const KeyUse& use, const platform::Value& value);
    void fillCommonPushFields(const platform::Dictionary& aps);

    TAVO_VIDEO_TEXT_FIELDS(TAVO_RECORD_TEXT_MEMBER)  // main thread, as every field below
    MaybeText playURL_;
    std::int32_t videoStatus_ = 0;
    platform::Value status_;
    platform::Value subContent_;
    bool isDownloadedCopy_ = false;
};

}  // namespace tavo
