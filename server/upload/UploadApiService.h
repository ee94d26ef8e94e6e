#pragma once
// The upload API and the conversion hosts' information service (form posts under
// "/vup/api/"): the check names the conversion hosts, the save gives a new video id, the
// update keeps a video's title, description and tags, the delete removes it.
//
// Every post carries "json", a JSON object signed with the upload salt ("salts.upload",
// the client's signer: "signature" skipped), and "clientip"; the query carries "user_hex".
// Answers are JSON objects with "result": 1 on success (-302 for a check of a video
// already checked, with the same hosts), else a code and "errormsg":
//   -1 "user_hex" of no account        -4 the file on the FTP server is not whole
//   -2 the signature does not hold     -5 no such video (update, delete)
//   -3 a field is missing              -6 a wrong "collaborator" or "product_type"
//   -7 the server could not keep the change
// Tests replace the next answer of an endpoint with a body of their own (`answerNextWith`),
// and the server's fault pipeline (by path) drops, delays or replaces answers.
//
// A saved video belongs to the account that saved it: only that account updates or
// deletes it (another one is told -5, as for an unknown video). It starts in the site's
// review state 10 (processing) until the stand-in's review publishes it (after the review
// delay, or `setReviewState`), and keeps the time of its save, which the user's video list
// shows. The videos are kept across restarts (UploadedVideos); a save, update or delete
// the server could not keep is answered -7, and nothing changes. A published video plays
// from its file on the FTP server (`mediaOf`), and the list shows its first frame and its
// length.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "server/exchange/Exchange.h"
#include "server/passport/AccountStore.h"
#include "server/upload/UploadedMovies.h"
#include "server/upload/UploadedVideos.h"

namespace server {

class UploadApiService {
public:
    enum class Endpoint { Check, Save, Update, Delete };
    // The "result" of an answer: 1 accepted, a negative code for each refusal.
    enum AnswerCode : int {
        kAccepted = 1,
        kAlreadyChecked = -302,
        kNotSignedIn = -1,
        kBadSignature = -2,
        kMissingField = -3,
        kFileIncomplete = -4,
        kUnknownVideo = -5,
        kWrongCaller = -6,
        kNotKept = -7,
    };
    static constexpr const char* kCheckPath = "/vup/api/mobile_Tavo_check_video.php";
    static constexpr const char* kSavePath = "/vup/api/mobile_Tavo_save_videoinfo.php";
    static constexpr const char* kUpdatePath = "/vup/api/mobile_Tavo_update_videoinfo.php";
    static constexpr const char* kDeletePath = "/vup/api/mobile_Tavo_delete_video.php";

    // `stateFolder`: where the saved videos ("uploads.json") and their pictures are kept.
    UploadApiService(const AccountStore& accounts, std::string salt, const std::filesystem::path& stateFolder);

    void check(Exchange& exchange);
    void save(Exchange& exchange);
    void update(Exchange& exchange);
    void remove(Exchange& exchange);

    // The hosts a check names, first first (default: the configured allow-list's names).
    void setConversionHosts(std::vector<std::string> hosts);
    // The FTP server's folder: a save is refused (-4) unless "v_file" there holds
    // "src_filesize" bytes. Unset: not checked.
    void setFtpFolder(std::optional<std::filesystem::path> folder);
    // The next post to `endpoint` is answered with `body` (as text/html when `html`).
    void answerNextWith(Endpoint endpoint, std::string body, bool html = false);
    // Seconds from a save to the review's publication; nothing leaves videos processing
    // until `setReviewState`.
    void setReviewDelay(std::optional<double> seconds) { videos_.setReviewDelay(seconds); }
    // The fields of a saved video, as its save and later updates left them; nothing for an
    // unknown or deleted id.
    std::optional<platform::Dictionary> video(const std::string& vid);
    // The saved videos of a recording (by its "v_md5").
    std::size_t videoCountOf(const std::string& vmd5) { return videos_.countOf(vmd5); }
    // The review state the site gives a saved video: 10 processing, 20 published, 30 and up
    // refused. False for an unknown video.
    bool setReviewState(const std::string& vid, int state) { return videos_.setReviewState(vid, state); }
    // A play report of a saved video ("vid" of the beacon): one more play in its "times".
    // False when it could not be kept; nothing is counted for any other id.
    bool countPlay(const std::string& vid) { return videos_.countPlay(vid) != UploadedVideos::Change::NotKept; }
    // Every video the account saved, newest save first, as the API lists a user's videos:
    // "flvid", "title", "introduce", "tags" (comma-separated), "img", "mimg" and "bimg" (its
    // picture, once published), "times" (its plays), "totaltime",
    // "video_status", "savetime" ("yyyy-MM-dd HH:mm:ss", local time), "user_id", "vtype".
    platform::Array videosOf(const std::string& userHex);
    // A published video as those lists show it, whoever saved it (a play history names
    // other users' videos too); nothing for one not published or unknown.
    std::optional<platform::Dictionary> publishedListing(const std::string& vid);

    // The file a published video plays from: the one its save named on the FTP server.
    struct Media {
        std::filesystem::path file;
        platform::Dictionary video;                // its fields, as video() gives them
        std::optional<std::int64_t> milliseconds;  // its length, when the movie reads
    };
    // Nothing for a video not published, or without its file (or without an FTP folder).
    std::optional<Media> mediaOf(const std::string& vid);
    // Its length as the site writes it ("totaltime"): milliseconds, "" when unknown.
    static std::string lengthText(const Media& media);
    // A published video's picture (its movie's first frame), drawn on first use, and its
    // address as the answers write it.
    std::optional<std::filesystem::path> pictureOf(const std::string& vid);
    static std::string pictureAddress(const std::string& vid);
    static constexpr const char* kPicturePath = "/upload-pictures/";

private:
    platform::Dictionary listingOf(const platform::Dictionary& fields);
    struct Answer {
        std::string body;
        bool html = false;
    };
    struct Post {
        platform::Dictionary params;  // signed
        std::string account;          // the name of the account whose user_hex it carries
    };
    // The signed parameters of a valid post of an account, or the failure already answered.
    std::optional<Post> validPost(Exchange& exchange, const std::vector<const char*>& required);
    std::optional<std::filesystem::path> ftpFolder() const;
    bool answeredInstead(Exchange& exchange, Endpoint endpoint);
    static void answerChange(Exchange& exchange, UploadedVideos::Change change);

    const AccountStore& accounts_;
    std::string salt_;
    mutable std::mutex mutex_;  // worker threads answer, tests set and read
    std::vector<std::string> hosts_;
    std::optional<std::filesystem::path> ftpFolder_;
    std::map<Endpoint, Answer> nextAnswers_;
    UploadedVideos videos_;  // guards itself
    UploadedMovies movies_;  // guards itself
};

}  // namespace server
