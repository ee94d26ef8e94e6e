#pragma once
// The videos saved through the upload API, as the site keeps them: each video's fields from
// its save and later updates, its owner (the account name), its review state and the time
// of its save; besides them, the recordings already checked, the next video id and each
// video's plays, which the site counts from the play reports as it does any video's (kept
// apart from the fields, which the owner's posts set).
//
// All of it lives in one file of the server's state folder ("uploads.json"), so a restart
// finds what users uploaded. Every change is one write of the whole file, replaced
// atomically (server/support/JsonFile.h): a server killed at any moment comes back with the state
// before the change or after it. A change whose write fails is not made, and says so, so
// that no answer promises what a restart would lose. A file that cannot be read is set
// aside ("uploads.json.unreadable") with a log line, never overwritten.
//
// The stand-in's review: with a delay set, a video still processing (10) is published
// (20) once that many seconds have passed since its save, including videos saved by an
// earlier run; it is checked whenever videos are read, so what a reader sees and what a
// restart finds agree. Without a delay, videos keep their state until `setReviewState`.
//
// Shared by the server's worker threads.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace server {

class UploadedVideos {
public:
    static constexpr int kProcessing = 10;
    static constexpr int kPublished = 20;
    // Wall time, seconds since 1970 (the process's clock: a test's manual clock moves it).
    using WallClock = std::function<double()>;
    enum class Change { Done, NoSuchVideo, NotKept };

    explicit UploadedVideos(std::filesystem::path file, WallClock now = {});

    // Seconds from a save to its publication; nothing keeps new videos processing.
    void setReviewDelay(std::optional<double> seconds);

    // Whether `vmd5` was checked before; from now on it has been.
    bool checkedBefore(const std::string& vmd5);
    // The video saved for `file` (a new one, or the one an earlier save of the same file
    // made), owned by `owner`, in review state 10, with `fields`, the file as "v_file" and
    // the save time as "savetime" ("yyyy-MM-dd HH:mm:ss", local time). Nothing when it
    // could not be kept.
    std::optional<std::string> save(const std::string& owner, const std::string& file, platform::Dictionary fields);
    // Sets `fields` on the owner's video (another account's video is no such video).
    Change update(const std::string& vid, const std::string& owner, const platform::Dictionary& fields);
    Change remove(const std::string& vid, const std::string& owner);
    // False for an unknown video or a state that could not be kept.
    bool setReviewState(const std::string& vid, std::int64_t state);
    // One more play of the video.
    Change countPlay(const std::string& vid);
    // Its plays so far (0 for an unknown one).
    std::int64_t playsOf(const std::string& vid);

    // A video's fields ("vid", "owner", "video_status", "savetime", "v_file" and what its
    // save and updates sent); nothing for an unknown or deleted one.
    std::optional<platform::Dictionary> video(const std::string& vid);
    // The owner's videos, the newest save first.
    std::vector<platform::Dictionary> videosOf(const std::string& owner);
    std::size_t countOf(const std::string& vmd5);

private:
    struct Book {
        std::int64_t nextVid = 880001;  // rises with every save, so a larger id is a later save
        std::set<std::string> checked;  // v_md5 of the checks answered
        std::map<std::string, platform::Dictionary> videos;
        std::map<std::string, std::int64_t> plays;  // of the videos played at least once
    };
    void load();
    // Writes `changed` and makes it the state; false (state unchanged) when the write failed.
    bool keep(Book changed);
    // Publishes the videos whose review is due (one write for all of them).
    void reviewDue();
    std::optional<std::string> vidOfFile(const std::string& file) const;

    std::filesystem::path file_;
    WallClock now_;
    std::mutex mutex_;
    std::optional<double> reviewDelay_;  // guarded by mutex_
    Book book_;                          // guarded by mutex_
};

}  // namespace server
