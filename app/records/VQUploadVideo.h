#pragma once
// One recording the user means to publish: a record of the entity "VQUploadVideo" in the
// upload store ("TavoVideoUploader.sqlite", app/transfer/UploadCoreDataStorage).
//
// The record's values live in its store row (a `platform::StoreObject`); this class reads
// and writes them by attribute name with the types the upload queue expects: texts stay
// apart from absent values, sizes and progress are texts written with "%f" (six
// decimals), `status` and `upload_step` are integers, `anonymous` and `saved` booleans.
// A record made outside a store (a test's, or one made while the store cannot be opened)
// holds a detached row; the store inserts a copy of its values when it is first saved and
// the record follows the new row from then on. `v_md5` is the record's identity in every
// notification and request and never changes. Main thread only, like the store.

#include <cstdint>
#include <memory>
#include <string>

#include "app/services/RecordValue.h"
#include "app/services/RecordedMovie.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/store/StoreModel.h"

namespace platform {
class StoreContext;
class StoreObject;
}  // namespace platform

// The record's text attributes: (reader, setter suffix, attribute name).
#define TAVO_UPLOAD_TEXT_ATTRIBUTES(X)               \
    X(v_md5, V_md5, "v_md5")                         \
    X(local_path, Local_path, "local_path")          \
    X(image_url, Image_url, "image_url")             \
    X(image_url2, Image_url2, "image_url2")          \
    X(suffix_name, Suffix_name, "suffix_name")       \
    X(filesize, Filesize, "filesize")                \
    X(uploaded_size, Uploaded_size, "uploaded_size") \
    X(progress, Progress, "progress")                \
    X(file_name, File_name, "file_name")             \
    X(conv_hosts, Conv_hosts, "conv_hosts")          \
    X(trans_type, Trans_type, "trans_type")          \
    X(video_type, Video_type, "video_type")          \
    X(vid, Vid, "vid")                               \
    X(subject, Subject, "subject")                   \
    X(title, Title, "title")                         \
    X(content, Content, "content")                   \
    X(tags0, Tags0, "tags0")                         \
    X(tags1, Tags1, "tags1")                         \
    X(tags2, Tags2, "tags2")                         \
    X(tags3, Tags3, "tags3")                         \
    X(tags4, Tags4, "tags4")                         \
    X(channel, Channel, "channel")                   \
    X(is_public, Is_public, "is_public")             \
    X(author, Author, "author")                      \
    X(topic_id, Topic_id, "topic_id")                \
    X(username, Username, "username")                \
    X(section_date, Section_date, "section_date")

namespace tavo {

// A new recording's subject follows its date and time: "2014-06-15 03:04:05拍摄视频".
inline constexpr const char* kShotVideoSubjectSuffix = "拍摄视频";

class VQUploadVideo : public platform::Object {
    TAVO_OBJECT(VQUploadVideo, platform::Object)
public:
    using Row = std::shared_ptr<platform::StoreObject>;

    // Values of `status`.
    enum Status : std::int32_t {
        kUploading = 0,
        kUploaded = 1,      // all steps done; the record is deleted right after
        kFailed = 2,        // the local file is missing, or the upload API's answer was unusable
        kPausedByUser = 3,  // also after a failed topic binding
        kWaiting = 4,
        kPausedByNetwork = 5,
        kUnqueued = 6,  // made and kept, never queued
        kSaving = 7,    // the file is on the server; the information steps run
    };
    // Values of `upload_step`, kept so that an interrupted upload resumes at its step.
    enum Step : std::int32_t {
        kStepCheck = 0,
        kStepTransfer = 1,
        kStepSave = 2,
        kStepUpdate = 3,
        kStepBindTopic = 4,
        kStepDone = 5,  // invisible to every query of the store
    };

    static constexpr const char* kEntityName = "VQUploadVideo";
    static constexpr const char* kModelName = "TavoVideoUploader";
    // Attribute names of the values that are not texts.
    static constexpr const char* kAnonymous = "anonymous";
    static constexpr const char* kSaved = "saved";
    static constexpr const char* kStatus = "status";
    static constexpr const char* kUploadStep = "upload_step";
    static constexpr const char* kCreateDate = "create_date";
    static constexpr const char* kWaitingCreateDate = "waitingCreateDate";

    static platform::EntityDescription entityDescription();

    VQUploadVideo();  // a detached record with every attribute absent
    explicit VQUploadVideo(Row row);

    // A new record for the recording `movie`, inserted at once into `context` (not saved; a
    // null context leaves it detached), filled from the file and the sign-in state of this
    // moment, and its thumbnail stored.
    static std::shared_ptr<VQUploadVideo> uploadVideoWithLocalPath(
        const RecordedMovie& movie, const std::shared_ptr<platform::StoreContext>& context);
    // The same for the recording `name` in the local recordings folder; nothing for a name
    // that would leave that folder.
    static std::shared_ptr<VQUploadVideo> uploadVideoWithLocalPath(
        const std::string& name, const std::shared_ptr<platform::StoreContext>& context);
    // "<local recordings folder>/<name>"; nothing for a name that would leave that folder.
    // Kept for callers to come; nothing in the app calls it yet.
    static MaybeText absolutePathWithName(const std::string& name);
    // The movie's first frame, reduced to at most 200 × 200 points, stored in the image
    // cache under the movie's name: made on a worker, stored on the main thread a moment
    // later, then `kThumbnailStoredNotification` (user-info "image_url": the key) tells the
    // lists that the work is over. A movie without a frame leaves no cache entry.
    static void saveLocalImageWithPath(const RecordedMovie& movie);
    static constexpr const char* kThumbnailStoredNotification = "UploadVideoThumbnailStoredNotification";

    // The recording this record uploads, from `local_path`; nothing when the row names no
    // file inside the local recordings folder.
    std::optional<RecordedMovie> recordedMovie() const;

#define TAVO_UPLOAD_TEXT_ACCESSORS(name, Name, key) \
    MaybeText name() const { return text(key); }    \
    void set##Name(MaybeText value) { setText(key, std::move(value)); }
    TAVO_UPLOAD_TEXT_ATTRIBUTES(TAVO_UPLOAD_TEXT_ACCESSORS)
#undef TAVO_UPLOAD_TEXT_ACCESSORS

    bool anonymous() const;
    void setAnonymous(bool anonymous);
    bool saved() const;  // the record was queued at least once
    void setSaved(bool saved);
    std::int32_t status() const;
    void setStatus(std::int32_t status);
    std::int32_t upload_step() const;
    void setUpload_step(std::int32_t step);
    platform::Date create_date() const;
    void setCreate_date(platform::Date date);
    platform::Date waitingCreateDate() const;
    void setWaitingCreateDate(platform::Date date);

    // Sizes and progress as numbers (0 when absent or not a number).
    double filesizeValue() const;
    // Kept for callers to come; nothing in the app calls these yet.
    double uploadedSizeValue() const;
    double progressValue() const;

    // The row that holds the values.
    const Row& managedObject() const { return row_; }
    // The row belongs to a context (saved, or waiting for its first save).
    bool isInContext() const;
    // Moves the record into `context`: a new row with this record's values, which the record
    // follows from now on. Nothing happens for a record already in a context.
    [[nodiscard]] platform::Result<void> insertInto(platform::StoreContext& context);

private:
    MaybeText text(const char* attribute) const;
    void setText(const char* attribute, MaybeText value);

    Row row_;  // main thread; replaced only when a detached record is inserted
};

}  // namespace tavo
