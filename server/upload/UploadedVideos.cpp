/*
 * Keeps the uploaded videos, checked recordings and play counts in one Book in memory, mirrored by
 * one JSON file. Public methods lock the mutex and then call the private helpers, which expect it
 * held and must not lock it again. A change copies the Book, edits the copy and hands it to keep,
 * which writes the file before the copy becomes the state. Reading videos first runs reviewDue, so
 * a read can itself cause a write.
 */
#include "server/upload/UploadedVideos.h"

#include <algorithm>
#include <ctime>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "server/support/JsonFile.h"

namespace server {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

// The save time as a number for the review's arithmetic; "savetime" holds the same moment as text
// for display.
constexpr const char* kSavedAt = "saved_at";

bool ownedBy(const Dictionary& video, const std::string& owner) {
    // An empty owner matches nothing, not even a video stored without an owner.
    return !owner.empty() && video.get("owner").stringValue() == owner;
}

// Fractions of a second are cut off. localtime_r fills a local struct, where localtime would share
// a static one between the worker threads.
std::string localTimeText(double wallTime) {
    const auto time = static_cast<std::time_t>(wallTime);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

UploadedVideos::UploadedVideos(std::filesystem::path file, WallClock now)
    : file_(std::move(file)), now_(std::move(now)) {
    if (!now_) now_ = [] { return platform::Clock::current().wallTime(); };
    // Runs without the lock, since no other thread can reach the object before its constructor
    // ends.
    load();
}

void UploadedVideos::load() {
    std::error_code error;
    // A first start has no file and keeps the Book's defaults, so its first video gets id 880001.
    if (!std::filesystem::exists(file_, error)) return;
    const auto stored = json_file::read(file_);
    // All three parts must have the right type, or the whole file counts as unreadable; "plays" is
    // not among them, because older files lack it.
    const bool readable = stored && stored->isDictionary() && (*stored)["videos"].isArray() &&
                          (*stored)["checked"].isArray() && (*stored)["next_vid"].isInteger();
    if (!readable) {
        // Kept for whoever wants to look at it; the server starts without it rather than
        // writing over it.
        auto aside = file_;
        aside += ".unreadable";
        std::filesystem::rename(file_, aside, error);
        platform::logError("server", "the uploaded videos' file could not be read; set aside as " + aside.string());
        return;
    }
    book_.nextVid = (*stored)["next_vid"].integerValue();
    for (const Value& vmd5 : (*stored)["checked"].array())
        if (vmd5.isText()) book_.checked.insert(vmd5.text());
    for (const Value& video : (*stored)["videos"].array()) {
        const std::string vid = video["vid"].stringValue();
        // An entry that is no dictionary or has no id is skipped without giving up the rest.
        if (video.isDictionary() && !vid.empty()) book_.videos[vid] = video.dictionary();
    }
    // Files of a site that counted no plays yet have none.
    for (const auto& [vid, count] : (*stored)["plays"].dictionary())
        if (book_.videos.contains(vid) && count.isInteger()) book_.plays[vid] = count.integerValue();
}

// The caller holds the mutex and passes an edited copy of the Book. Each call writes out
// everything, however small the change.
bool UploadedVideos::keep(Book changed) {
    Array checked;
    for (const std::string& vmd5 : changed.checked) checked.emplace_back(vmd5);
    Array videos;
    for (const auto& [vid, video] : changed.videos) videos.emplace_back(video);
    Dictionary plays;
    for (const auto& [vid, count] : changed.plays) plays.set(vid, count);
    const Dictionary stored{{"next_vid", changed.nextVid},
                            {"checked", std::move(checked)},
                            {"videos", std::move(videos)},
                            {"plays", std::move(plays)}};
    if (!json_file::write(file_, Value(stored))) {
        platform::logError("server", "the uploaded videos' file could not be written: " + file_.string());
        return false;
    }
    // Must come after the write: on failure the old state stays in memory and still agrees with
    // the file.
    book_ = std::move(changed);
    return true;
}

void UploadedVideos::setReviewDelay(std::optional<double> seconds) {
    std::lock_guard lock(mutex_);
    reviewDelay_ = seconds;
}

// Needs the mutex held by the caller. It may replace `book_`, so callers must not hold iterators
// into it across this call.
void UploadedVideos::reviewDue() {
    if (!reviewDelay_) return;
    const double now = now_();
    Book changed = book_;
    bool any = false;
    for (auto& [vid, video] : changed.videos) {
        // Videos in other states are left alone, so a refusal is never turned into a publication
        // here.
        if (video.get("video_status").integerValue() != kProcessing) continue;
        // With a save at 1000 and a delay of 30, the video still waits at 1029 and is published
        // from 1030 on.
        if (video.get(kSavedAt).doubleValue() + *reviewDelay_ > now) continue;
        video.set("video_status", kPublished);
        any = true;
    }
    // A write that fails leaves them processing: the next reader tries again.
    if (any) keep(std::move(changed));
}

// If the write fails, the recording is not remembered in this run either, and its next check again
// counts as the first.
bool UploadedVideos::checkedBefore(const std::string& vmd5) {
    std::lock_guard lock(mutex_);
    if (book_.checked.contains(vmd5)) return true;
    Book changed = book_;
    changed.checked.insert(vmd5);
    keep(std::move(changed));  // a check forgotten by a restart is answered as a first one
    return false;
}

std::optional<std::string> UploadedVideos::vidOfFile(const std::string& file) const {
    // Videos saved without a file name must not be taken for repeats of each other.
    if (file.empty()) return std::nullopt;
    for (const auto& [vid, video] : book_.videos)
        if (video.get("v_file").stringValue() == file) return vid;
    return std::nullopt;
}

std::optional<std::string> UploadedVideos::save(const std::string& owner, const std::string& file, Dictionary fields) {
    std::lock_guard lock(mutex_);
    // A save sent again for the same file (the client lost the first answer, or was killed
    // before keeping it) names the same video: one file, one video.
    if (auto again = vidOfFile(file)) return again;
    Book changed = book_;
    // The counter rises in the copy, so a save that could not be kept uses up no id: the next one
    // gets the same number.
    const std::string vid = std::to_string(changed.nextVid++);
    // Set after the client's fields arrived, so these keys override anything the save's post sent
    // under the same names.
    fields.set("vid", vid);
    fields.set("v_file", file);
    fields.set("owner", owner);
    fields.set("video_status", kProcessing);
    const double now = now_();
    fields.set("savetime", localTimeText(now));
    fields.set(kSavedAt, now);
    changed.videos[vid] = std::move(fields);
    if (!keep(std::move(changed))) return std::nullopt;
    return vid;
}

UploadedVideos::Change UploadedVideos::update(const std::string& vid, const std::string& owner,
                                              const Dictionary& fields) {
    std::lock_guard lock(mutex_);
    auto found = book_.videos.find(vid);
    if (found == book_.videos.end() || !ownedBy(found->second, owner)) return Change::NoSuchVideo;
    Book changed = book_;
    // `found` points into the current Book, so the video has to be looked up again in the copy.
    Dictionary& video = changed.videos[vid];
    // Keys that the post leaves out keep their stored values.
    for (const auto& [key, value] : fields) video.set(key, value);
    return keep(std::move(changed)) ? Change::Done : Change::NotKept;
}

UploadedVideos::Change UploadedVideos::remove(const std::string& vid, const std::string& owner) {
    std::lock_guard lock(mutex_);
    auto found = book_.videos.find(vid);
    if (found == book_.videos.end() || !ownedBy(found->second, owner)) return Change::NoSuchVideo;
    Book changed = book_;
    // The recording stays among the checked ones and the id counter is not lowered, so the id is
    // not given out again.
    changed.videos.erase(vid);
    changed.plays.erase(vid);
    return keep(std::move(changed)) ? Change::Done : Change::NotKept;
}

bool UploadedVideos::setReviewState(const std::string& vid, std::int64_t state) {
    std::lock_guard lock(mutex_);
    auto found = book_.videos.find(vid);
    if (found == book_.videos.end()) return false;
    // Setting the state a video already has succeeds without a write.
    if (found->second.get("video_status").integerValue() == state) return true;
    Book changed = book_;
    // A video put back to 10 is published again by the next read if a review delay is set and has
    // already passed.
    changed.videos[vid].set("video_status", state);
    return keep(std::move(changed));
}

UploadedVideos::Change UploadedVideos::countPlay(const std::string& vid) {
    std::lock_guard lock(mutex_);
    if (!book_.videos.contains(vid)) return Change::NoSuchVideo;
    Book changed = book_;
    // The first play creates the entry at 0 and raises it to 1.
    ++changed.plays[vid];
    return keep(std::move(changed)) ? Change::Done : Change::NotKept;
}

std::int64_t UploadedVideos::playsOf(const std::string& vid) {
    std::lock_guard lock(mutex_);
    const auto found = book_.plays.find(vid);
    return found == book_.plays.end() ? 0 : found->second;
}

std::optional<Dictionary> UploadedVideos::video(const std::string& vid) {
    std::lock_guard lock(mutex_);
    // Must come before the lookup: publishing swaps in a new Book, which would leave `found`
    // dangling.
    reviewDue();
    auto found = book_.videos.find(vid);
    if (found == book_.videos.end()) return std::nullopt;
    return found->second;
}

std::vector<Dictionary> UploadedVideos::videosOf(const std::string& owner) {
    std::lock_guard lock(mutex_);
    reviewDue();
    std::vector<Dictionary> owned;
    for (const auto& [vid, video] : book_.videos)
        if (ownedBy(video, owner)) owned.push_back(video);
    // Ids are given in order of saves and all have the same number of digits.
    std::sort(owned.begin(), owned.end(), [](const Dictionary& a, const Dictionary& b) {
        return a.get("vid").stringValue() > b.get("vid").stringValue();
    });
    return owned;
}

std::size_t UploadedVideos::countOf(const std::string& vmd5) {
    std::lock_guard lock(mutex_);
    // Counts across all owners and review states, so no review is needed first.
    return static_cast<std::size_t>(std::count_if(book_.videos.begin(), book_.videos.end(), [&](const auto& entry) {
        return entry.second.get("v_md5").stringValue() == vmd5;
    }));
}

}  // namespace server
