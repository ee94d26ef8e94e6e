/*
 * Brings a data folder up to date under a lock shared between processes, and empties folders that
 * have gone unused. prepare compares the stamp in the folder with the one the current generator
 * and options would leave: a different stamp makes the whole site again, an equal one leads to
 * filling in missing media and redrawing outdated pictures. Stamps are removed before the work and
 * written after it, or left outdated until it is done, so work broken off part way is taken up
 * again at the next start.
 */
#include "server/catalogue/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/foundation/Log.h"
#include "server/support/ParallelJobs.h"
#include "server/catalogue/CatalogueGenerator.h"
#include "server/catalogue/GeneratorDigest.h"
#include "server/catalogue/PictureWriter.h"
#include "server/catalogue/MediaGenerator.h"

namespace server {
namespace fs = std::filesystem;

namespace {

constexpr const char* kLockName = ".lock";

// Owns the descriptor that carries the lock; fd_ is -1 when the lock is not held. Copies are ruled
// out because two owners would close the same descriptor.
class FolderLock {
public:
    enum class Wait { Yes, No };
    // Not held when the file does not open, or when another holds it and `wait` is No.
    explicit FolderLock(const fs::path& file, Wait wait = Wait::Yes)
        : fd_(open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        // O_CLOEXEC above matters here: a program started meanwhile would otherwise inherit the
        // descriptor and keep the lock after this process closed its own. A failed flock of
        // whatever cause leaves the object not held.
        if (fd_ >= 0 && flock(fd_, LOCK_EX | (wait == Wait::No ? LOCK_NB : 0)) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }
    // The lock file's time says when the folder was last started from.
    void markUsed() const { futimens(fd_, nullptr); }

private:
    int fd_;
};

// A file that does not open reads as empty text, which equals neither stamp, so a missing stamp
// counts as an outdated one.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace

// Compared byte for byte with the file, so going from media=4 to media=6, or to another owner,
// makes the whole site again.
std::string DataFolder::stampText(int mediaSetCount, const std::string& reviewOwner) {
    return std::string("tavo-server-data ") + generator_digest::kContent + " media=" + std::to_string(mediaSetCount) +
           " owner=" + reviewOwner;
}

// Kept apart from the main stamp so that a change in the drawing alone does not cost the media.
std::string DataFolder::pictureStampText() { return std::string("pictures ") + generator_digest::kDrawing; }

namespace {

// A line each tenth of the way: the first start takes a while and should say so.
ParallelJobs::Progress reportProgress(std::string what) {
    // `shown` lives in the closure and carries over between calls, without a lock of its own. With
    // 250 files, 24 finished gives 0 and stays quiet, 25 gives 1 and writes a line. `total` must
    // not be 0.
    return [what = std::move(what), shown = std::size_t{0}](std::size_t finished, std::size_t total) mutable {
        const std::size_t tenth = finished * 10 / total;
        if (tenth == shown && finished != total) return;
        shown = tenth;
        platform::logInfo("server", "writing the " + what + ": " + std::to_string(finished) + " of " +
                                        std::to_string(total) + " files done");
    };
}

void addPictureJobs(std::vector<ParallelJobs::Job>& jobs, const std::vector<PictureSpec>& pictures,
                    const fs::path& folder) {
    // Each job holds its own copy of the spec and the folder, so it does not depend on the list it
    // was made from.
    for (const PictureSpec& spec : pictures) jobs.emplace_back([spec, folder] { PictureWriter::write(spec, folder); });
}

}  // namespace

bool DataFolder::prepare(int mediaSetCount, const std::string& reviewOwner) {
    // Errors here are not looked at: a root that could not be made shows when the lock file fails
    // to open.
    std::error_code error;
    fs::create_directories(root_, error);
    fs::create_directories(state(), error);
    FolderLock lock(root_ / kLockName);
    if (!lock.held()) return false;
    lock.markUsed();
    // Read under the lock, so a process that waited for another's generation finds the new stamp
    // and does not generate again.
    if (readFile(root_ / "stamp") != stampText(mediaSetCount, reviewOwner)) {
        regenerate(mediaSetCount, reviewOwner);
    } else {
        completeMedia(mediaSetCount);
        refreshPictures(mediaSetCount, reviewOwner);
    }
    return fs::exists(catalogue() / "videos.json");
}

bool DataFolder::emptyUnusedSince(const fs::path& root, fs::file_time_type since) {
    std::error_code error;
    const fs::path lockFile = root / kLockName;
    // Checked before locking, since FolderLock would create the file in a folder that has none.
    if (!fs::is_regular_file(lockFile, error)) return false;  // no data folder
    const FolderLock lock(lockFile, FolderLock::Wait::No);
    if (!lock.held()) return false;  // being started from right now
    // Read after the lock is taken, so a start that has just ended counts as use. Opening the
    // existing file leaves its write time alone.
    const auto used = fs::last_write_time(lockFile, error);
    if (error || used >= since) return false;
    // The stamp first: a folder emptied part way is made again at its next start.
    fs::remove(root / "stamp", error);
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
        if (entry.path().filename() != kLockName) fs::remove_all(entry.path(), error);
    }
    return true;
}

// Makes everything but the state folder, which is absent from the list of folders removed. The
// order is the safeguard: the main stamp goes first and comes back last.
void DataFolder::regenerate(int mediaSetCount, const std::string& reviewOwner) {
    platform::logInfo("server", "generating the sample site in " + root_.string());
    std::error_code error;
    fs::remove(root_ / "stamp", error);
    for (const fs::path& folder : {catalogue(), pictures(), media()}) fs::remove_all(folder, error);

    CatalogueGenerator::Generated generated = CatalogueGenerator(mediaSetCount, reviewOwner).generate(catalogue());
    // The media jobs are the long ones: start them first so the pictures fill the gaps.
    std::vector<MediaSpec> sets = generated.media;
    // The advert is not among the catalogue's sets and is added by hand, here and in completeMedia
    // alike.
    sets.push_back(MediaSpec::advert());
    std::vector<ParallelJobs::Job> jobs = MediaGenerator::jobs(sets, media());
    addPictureJobs(jobs, generated.pictures, pictures());
    ParallelJobs::run(jobs, 0, reportProgress("sample site"));
    std::ofstream(pictures() / "stamp", std::ios::binary | std::ios::trunc) << pictureStampText();
    std::ofstream(root_ / "stamp", std::ios::binary | std::ios::trunc) << stampText(mediaSetCount, reviewOwner);
}

// Relies on the generator giving the same picture list for the same options, so the new files
// replace those the catalogue in use already names.
void DataFolder::refreshPictures(int mediaSetCount, const std::string& reviewOwner) {
    if (readFile(pictures() / "stamp") == pictureStampText()) return;
    platform::logInfo("server", "drawing the sample pictures again in " + pictures().string());
    // The catalogue names the pictures; it is made aside so the one in use stays whole.
    std::error_code error;
    const fs::path aside = root_ / "catalogue-for-pictures";
    // Clears what an interrupted run may have left behind.
    fs::remove_all(aside, error);
    CatalogueGenerator::Generated generated = CatalogueGenerator(mediaSetCount, reviewOwner).generate(aside);
    fs::remove_all(aside, error);
    std::vector<ParallelJobs::Job> jobs;
    addPictureJobs(jobs, generated.pictures, pictures());
    ParallelJobs::run(jobs, 0, reportProgress("pictures"));
    // Written after the drawing, so until then the old stamp makes the next start draw again.
    std::ofstream(pictures() / "stamp", std::ios::binary | std::ios::trunc) << pictureStampText();
}

// Checks each set on disk, since the main stamp says nothing about files lost later.
void DataFolder::completeMedia(int mediaSetCount) {
    std::vector<MediaSpec> missing;
    std::vector<MediaSpec> sets = MediaSpec::catalogueSets(mediaSetCount);
    sets.push_back(MediaSpec::advert());
    for (const MediaSpec& set : sets) {
        if (!MediaGenerator::complete(set, media())) missing.push_back(set);
    }
    // A set cut from a longer one is made again with it.
    for (const MediaSpec& set : sets) {
        // When a missing set names a complete one in cutFrom, the complete one is queued too;
        // `listed` keeps a set that is missing itself from being queued twice.
        const bool cutMissing =
            std::any_of(missing.begin(), missing.end(), [&](const MediaSpec& gone) { return gone.cutFrom == set.id; });
        const bool listed =
            std::any_of(missing.begin(), missing.end(), [&](const MediaSpec& gone) { return gone.id == set.id; });
        if (cutMissing && !listed) missing.push_back(set);
    }
    if (!missing.empty()) ParallelJobs::run(MediaGenerator::jobs(missing, media()), 0, reportProgress("missing media"));
}

}  // namespace server
