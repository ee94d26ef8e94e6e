/*
 * Creates upload records and maps their typed accessors onto a store row by attribute name. A
 * record works on one row at a time: a detached one built on a private model, or one that belongs
 * to a store context, and insertInto() carries the values from the first kind to the second. The
 * factory inserts the row, fills it from the movie and the sign-in state, then starts the
 * thumbnail work, which leaves the main thread and returns to it to store the picture and post the
 * notification.
 */
#include "app/records/VQUploadVideo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/DispatchQueue.h"

#include "app/services/AccountTools.h"
#include "app/services/ImageCacheTools.h"
#include "app/services/ImageCompress.h"
#include "app/services/Tools.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Image.h"
#include "platform/media/MovieThumbnail.h"
#include "platform/store/StoreContext.h"
#include "platform/store/StoreObject.h"

namespace tavo {

using platform::Value;

namespace {

// The model of records made outside a store; the store's own model has the same entity.
const std::shared_ptr<const platform::StoreModel>& detachedModel() {
    // Built on the first call and then shared by the detached rows. It lists a single entity,
    // which is why detachedRow() can take the front one.
    static const std::shared_ptr<const platform::StoreModel> model =
        platform::StoreModel::make(VQUploadVideo::kModelName, {VQUploadVideo::entityDescription()}).value();
    return model;
}

VQUploadVideo::Row detachedRow() {
    const auto& model = detachedModel();
    return platform::make<platform::StoreObject>(model, model->entities().front());
}

// "the part after the last "." of the last "/" component"; "" when there is none.
std::string suffixOf(const std::string& name) {
    // Cutting at the last "/" first keeps a dot in a folder name out of the result: "a.b/clip"
    // gives "", "a.b/clip.mp4" gives "mp4". A name ending in a dot also gives "".
    const std::string last = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    const auto dot = last.find_last_of('.');
    return dot == std::string::npos ? std::string() : last.substr(dot + 1);
}

}  // namespace

platform::EntityDescription VQUploadVideo::entityDescription() {
    using T = platform::AttributeType;
    std::vector<platform::AttributeDescription> attributes;
#define TAVO_UPLOAD_TEXT_ATTRIBUTE(name, Name, key) attributes.push_back({key, T::Text});
    // Expands to one push_back per entry of the header's list, the same list that generates the
    // text accessors, so a new text attribute is added there only. An attribute of another type
    // needs its own line below and its own accessors.
    TAVO_UPLOAD_TEXT_ATTRIBUTES(TAVO_UPLOAD_TEXT_ATTRIBUTE)
#undef TAVO_UPLOAD_TEXT_ATTRIBUTE
    attributes.push_back({kAnonymous, T::Bool});
    attributes.push_back({kSaved, T::Bool});
    attributes.push_back({kStatus, T::Integer32});
    attributes.push_back({kUploadStep, T::Integer32});
    attributes.push_back({kCreateDate, T::Date});
    attributes.push_back({kWaitingCreateDate, T::Date});
    return platform::EntityDescription(kEntityName, std::move(attributes));
}

VQUploadVideo::VQUploadVideo() : row_(detachedRow()) {}

// A null row is replaced by a detached one, because the accessors dereference row_ without a
// check.
VQUploadVideo::VQUploadVideo(Row row) : row_(row ? std::move(row) : detachedRow()) {}

std::shared_ptr<VQUploadVideo> VQUploadVideo::uploadVideoWithLocalPath(
    const std::string& name, const std::shared_ptr<platform::StoreContext>& context) {
    const auto movie = RecordedMovie::at(name);
    if (!movie) return nullptr;  // a name that would leave the recordings folder names no recording
    return uploadVideoWithLocalPath(*movie, context);
}

std::shared_ptr<VQUploadVideo> VQUploadVideo::uploadVideoWithLocalPath(
    const RecordedMovie& movie, const std::shared_ptr<platform::StoreContext>& context) {
    auto record = platform::make<VQUploadVideo>();
    // A record the context refuses stays detached; the store inserts it at its first save.
    if (context) {
        // Inserting before the values are set lets the setters below write straight into the
        // store's row. After a refusal they fill the detached row instead, and a later
        // insertInto() copies them.
        if (auto inserted = record->insertInto(*context); !inserted)
            platform::logError("uploads", "Upload record: insert failed: " + inserted.error().description());
    }
    if (AccountTools::isLogin()) {
        record->setAnonymous(false);
        record->setUsername(stringWithObject(AccountTools::currentUserName()));
    } else {
        // `username` is left absent here, not set to an empty text.
        record->setAnonymous(true);
    }
    const double fileSize = static_cast<double>(Tools::fileSizeAtPath(movie.path()));
    // One moment serves the identity, the subject, both dates and the section day, so a record
    // made around midnight cannot carry two different days.
    const platform::Date now = platform::Date::now();
    // The time is part of the hashed text, so a second record for the same movie made at another
    // moment gets another identity.
    record->setV_md5(platform::md5Hex(movie.path() + platform::format("%f", now.timeIntervalSince1970)));
    // Written with six decimals: a size of 1048576 becomes "1048576.000000", which filesizeValue()
    // reads back as a number.
    record->setFilesize(platform::format("%f", fileSize));
    record->setSuffix_name(suffixOf(movie.name()));
    // Only the name is kept, not the path; recordedMovie() resolves it against the recordings
    // folder on each call.
    record->setLocal_path(movie.name());
    record->setTitle(std::string());
    // A 12-hour clock without a marker, as the records of earlier versions read.
    record->setSubject(platform::formatDate(now, "yyyy-MM-dd hh:mm:ss") + kShotVideoSubjectSuffix);
    record->setCreate_date(now);
    record->setSaved(false);
    record->setUploaded_size("0");
    record->setProgress("0");
    record->setIs_public("y");
    record->setAuthor("y");
    record->setWaitingCreateDate(now);
    record->setUpload_step(kStepCheck);
    record->setStatus(kUnqueued);
    // This is the key under which saveLocalImageWithPath() stores the thumbnail, so the two must
    // stay the same name.
    record->setImage_url(movie.name());
    record->setSection_date(platform::formatDate(now, "yyyy-MM-dd"));
    saveLocalImageWithPath(movie);
    return record;
}

MaybeText VQUploadVideo::absolutePathWithName(const std::string& name) {
    const auto movie = RecordedMovie::at(name);
    return movie ? MaybeText(movie->path()) : std::nullopt;
}

std::optional<RecordedMovie> VQUploadVideo::recordedMovie() const {
    const MaybeText name = local_path();
    return name ? RecordedMovie::at(*name) : std::nullopt;
}

// The path and name are copied into the closure, so `movie` need not outlive the call.
void VQUploadVideo::saveLocalImageWithPath(const RecordedMovie& movie) {
    // Decoding a movie's first frame takes a while: a worker makes the picture, so that
    // neither the record nor the upload it starts waits for it.
    platform::DispatchQueue::global(platform::DispatchQueue::Priority::Background)
        .async([path = movie.path(), name = movie.name()] {
            // Stays null when the movie gives no frame, the data does not decode or the image is
            // empty; the main-thread step below still runs then.
            std::shared_ptr<platform::Image> thumbnail;
            if (auto data = platform::MovieThumbnail::firstFrameData(path, platform::MovieThumbnail::Format::Png))
                if (auto image = platform::Image::decode(*data); image && !image->isEmpty())
                    thumbnail = ImageCompress::compressedImage(image);
            // The picture is stored before the notification goes out, so a list that looks up the
            // key on hearing it finds the entry. The post is outside the `if`, so listeners hear
            // of a movie without a picture too.
            platform::RunLoop::main().post([thumbnail, name] {
                if (thumbnail) ImageCacheTools::sharedImageCacheTools()->storeImage(thumbnail, name);
                platform::NotificationCenter::defaultCenter().post(kThumbnailStoredNotification, nullptr,
                                                                   platform::Dictionary{{"image_url", name}});
            });
        });
}

bool VQUploadVideo::anonymous() const { return row_->boolean(kAnonymous); }
void VQUploadVideo::setAnonymous(bool anonymous) { row_->setValue(kAnonymous, Value(anonymous)); }
bool VQUploadVideo::saved() const { return row_->boolean(kSaved); }
void VQUploadVideo::setSaved(bool saved) { row_->setValue(kSaved, Value(saved)); }
// The setter widens to 64 bits for Value and the reader narrows again; the attribute itself is
// declared Integer32.
std::int32_t VQUploadVideo::status() const { return static_cast<std::int32_t>(row_->integer(kStatus)); }
void VQUploadVideo::setStatus(std::int32_t status) { row_->setValue(kStatus, Value(std::int64_t{status})); }
std::int32_t VQUploadVideo::upload_step() const { return static_cast<std::int32_t>(row_->integer(kUploadStep)); }
void VQUploadVideo::setUpload_step(std::int32_t step) { row_->setValue(kUploadStep, Value(std::int64_t{step})); }
platform::Date VQUploadVideo::create_date() const { return row_->date(kCreateDate); }
void VQUploadVideo::setCreate_date(platform::Date date) { row_->setValue(kCreateDate, Value(date)); }
platform::Date VQUploadVideo::waitingCreateDate() const { return row_->date(kWaitingCreateDate); }
void VQUploadVideo::setWaitingCreateDate(platform::Date date) { row_->setValue(kWaitingCreateDate, Value(date)); }

// Reads the stored text as a number directly, past the MaybeText accessor. The key is a literal
// here and has to match the header's list.
double VQUploadVideo::filesizeValue() const { return row_->value("filesize").doubleValue(); }
double VQUploadVideo::uploadedSizeValue() const { return row_->value("uploaded_size").doubleValue(); }
double VQUploadVideo::progressValue() const { return row_->value("progress").doubleValue(); }

bool VQUploadVideo::isInContext() const { return row_->context() != nullptr; }

platform::Result<void> VQUploadVideo::insertInto(platform::StoreContext& context) {
    // Keeps a second call from making a second row for the same record.
    if (isInContext()) return {};
    auto made = context.insertNewObject(kEntityName);
    // Returns before row_ is touched, so after a failure the record still holds its old row and
    // values.
    if (!made) return made.error();
    Row row = *made;
    // By name: the store's model and the detached one list the same attributes.
    for (const auto& attribute : row_->entity().attributes())
        row->setValue(attribute.name, row_->value(attribute.name));
    // Swapped only after the loop, which reads both the attribute list and the values from the old
    // row. A pointer copied from managedObject() earlier still refers to that old row, and writes
    // to it no longer reach the record.
    row_ = std::move(row);
    return {};
}

// The generated text readers all end here, and their setters in setText(). Attribute names are
// plain strings, so the compiler does not catch a misspelt one.
MaybeText VQUploadVideo::text(const char* attribute) const { return stringWithObject(row_->value(attribute)); }

void VQUploadVideo::setText(const char* attribute, MaybeText value) { row_->setValue(attribute, valueOfText(value)); }

}  // namespace tavo
