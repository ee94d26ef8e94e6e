/*
 * Stores, reads and removes picture files, with two kinds of shared state. Caches of one folder
 * share a Folder, which holds the write queue and the images whose files are not written yet; each
 * cache has its own read queue and list of waiting queries. A query joins a matching read or
 * starts one, and the answers are posted to the main loop together. A store enters the pending map
 * first and is taken out by its own write task. Each mutex guards only its map and is never held
 * during disk work or decoding.
 */
#include "platform/services/ImageDiskCache.h"

#include <map>
#include <tuple>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

namespace {
constexpr const char* kLogArea = "ImageDiskCache";
}

struct ImageDiskCache::Folder {
    std::shared_ptr<DispatchQueue> writeQueue = DispatchQueue::serial("image-cache.write");
    mutable std::mutex mutex;  // any thread looks up, the main thread stores, the write queue forgets
    // By key, the number of the latest store and its image. The number lets a write task tell its
    // own entry from that of a newer store.
    std::map<std::string, std::pair<std::uint64_t, std::shared_ptr<Image>>> pending;
    std::uint64_t nextStore = 0;
};

std::shared_ptr<ImageDiskCache::Folder> ImageDiskCache::folderState(const std::filesystem::path& folder) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::weak_ptr<Folder>> folders;
    std::lock_guard lock(mutex);
    // Normalised as text only, so "a/./b" and "a/b" share one state, while links on the disk are
    // not followed.
    auto key = folder.lexically_normal();
    if (auto existing = folders[key].lock()) return existing;
    // The lookup above has just added an empty entry for this key, which is swept out here with
    // the other expired ones and set again below. The map holds weak pointers, so a folder's state
    // ends with its last cache.
    std::erase_if(folders, [](const auto& entry) { return entry.second.expired(); });
    auto made = std::make_shared<Folder>();
    folders[key] = made;
    return made;
}

std::filesystem::path ImageDiskCache::defaultFolder() { return paths::caches() / "ImageCache"; }

// The answers owed for each file being read, by file, scale and fit. Main thread and read
// queue.
struct ImageDiskCache::Reads {
    using Done = std::function<void(std::shared_ptr<Image>)>;
    using Key = std::tuple<std::filesystem::path, double, int, int>;
    std::mutex mutex;
    std::map<Key, std::vector<Done>> waiting;
};

ImageDiskCache::ImageDiskCache(std::filesystem::path folder)
    : folder_(std::move(folder)),
      readQueue_(DispatchQueue::serial("image-cache.read")),
      shared_(folderState(folder_)),
      reads_(std::make_shared<Reads>()) {
    logIfFailed(kLogArea, "cannot create the folder", FileSystem::createDirectory(folder_));
}

// Hashing turns a key of any length, slashes included, into a flat name of 32 characters.
std::filesystem::path ImageDiskCache::pathForKey(const std::string& key) const { return folder_ / md5Hex(key); }

void ImageDiskCache::queryImage(const std::string& key, std::function<void(std::shared_ptr<Image>)> done, double scale,
                                const PictureFit& fit) {
    // Scale and fit belong to the key because they change the decoded picture; queries that differ
    // in either are read separately.
    Reads::Key read{pathForKey(key), scale, fit.width, fit.height};
    {
        std::lock_guard lock(reads_->mutex);
        auto& waiting = reads_->waiting[read];
        waiting.push_back(std::move(done));
        // With three equal queries in a row, the first sees a size of 1 and queues the read, the
        // others see 2 and 3 and return, and the one read answers all three.
        if (waiting.size() > 1) return;  // the read under way answers this one too
    }
    readQueue_->async([reads = reads_, read = std::move(read), scale, fit] {
        std::shared_ptr<Image> image;
        if (auto data = FileSystem::readFile(std::get<0>(read))) image = Image::decode(*data, scale, fit);
        std::vector<Reads::Done> owed;
        {
            // Taking the list and erasing its entry happen under one lock. A query that comes
            // before gets this picture, and one that comes after starts a new read, so none is
            // left without an answer. The entry is certain to be found, since only this task
            // removes it.
            std::lock_guard lock(reads->mutex);
            auto found = reads->waiting.find(read);
            owed = std::move(found->second);
            reads->waiting.erase(found);
        }
        RunLoop::main().post([owed = std::move(owed), image] {
            for (const auto& done : owed) done(image);
        });
    });
}

namespace {
void writeFile(const std::filesystem::path& folder, const std::filesystem::path& path, const Bytes& data) {
    // Someone may have removed the folder since; the write below reports what follows from a
    // folder that cannot be made.
    (void)FileSystem::createDirectory(folder);
    // A cache's copy: not waited onto the disk. A file a system crash tears reads as no
    // picture, and the picture is fetched again.
    if (auto written =
            FileSystem::replaceAtomically(path, data, FileSystem::kPrivateFileMode, FileSystem::Durability::Cache);
        !written)
        logWarning(kLogArea, "write failed: " + written.error().description());
}
}  // namespace

// Raw data does not enter the pending map, so pendingImage() knows nothing of it.
void ImageDiskCache::storeData(Bytes data, const std::string& key) {
    shared_->writeQueue->async(
        [folder = folder_, path = pathForKey(key), data = std::move(data)] { writeFile(folder, path, data); });
}

void ImageDiskCache::storeImage(std::shared_ptr<Image> image, std::optional<Bytes> data, const std::string& key,
                                Encoding encoding) {
    // Without an image nothing is stored, even when data is given.
    if (!image) return;
    std::uint64_t store = 0;
    {
        std::lock_guard lock(shared_->mutex);
        store = ++shared_->nextStore;
        shared_->pending[key] = {store, image};
    }
    // The folder state is held weakly because it owns the queue that holds this task; a strong
    // pointer would make a cycle until the task has run.
    shared_->writeQueue->async([state = std::weak_ptr<Folder>(shared_), folder = folder_, path = pathForKey(key), key,
                                store, image = std::move(image), data = std::move(data), encoding] {
        const Bytes bytes = data ? *data : encoding == Encoding::Png ? image->pngData() : image->jpegData(1.0);
        // When encoding yields no bytes no file is written, but the pending entry is still dropped
        // below.
        if (!bytes.empty()) writeFile(folder, path, bytes);
        // The image stays in memory when the write failed; only this store's entry is dropped.
        auto shared = state.lock();
        if (!shared) return;
        std::lock_guard lock(shared->mutex);
        auto found = shared->pending.find(key);
        // If stores 1 and 2 of a key follow each other, task 1 finds number 2 and leaves the entry
        // alone, and task 2 removes it. Without the check the newer image would be forgotten
        // before its file is written.
        if (found != shared->pending.end() && found->second.first == store) shared->pending.erase(found);
    });
}

std::shared_ptr<Image> ImageDiskCache::pendingImage(const std::string& key) const {
    std::lock_guard lock(shared_->mutex);
    auto found = shared_->pending.find(key);
    return found == shared_->pending.end() ? nullptr : found->second.second;
}

// The pending image is forgotten at once, while the file goes in queue order: a write of the same
// key queued earlier runs first and its file is then removed.
void ImageDiskCache::removeData(const std::string& key) {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->pending.erase(key);
    }
    shared_->writeQueue->async([path = pathForKey(key)] {
        if (FileSystem::exists(path)) logIfFailed(kLogArea, "remove failed", FileSystem::removeItem(path));
    });
}

std::uint64_t ImageDiskCache::size() const { return FileSystem::folderSize(folder_).valueOr(0); }

void ImageDiskCache::calculateSize(std::function<void(std::uint64_t)> done) const {
    DispatchQueue::global().async([folder = folder_, done = std::move(done)] {
        std::uint64_t bytes = FileSystem::folderSize(folder).valueOr(0);
        RunLoop::main().post([done, bytes] { done(bytes); });
    });
}

void ImageDiskCache::clear(std::function<void()> done) {
    // A write already running finishes before the folder is removed, as the queue is serial. The
    // pending map must be emptied as well, because the dropped tasks will not take out their
    // entries.
    shared_->writeQueue->cancelPending();
    {
        std::lock_guard lock(shared_->mutex);
        shared_->pending.clear();
    }
    shared_->writeQueue->async([folder = folder_, done = std::move(done)] {
        if (FileSystem::exists(folder)) {
            if (auto removed = FileSystem::removeItem(folder); !removed)
                logWarning(kLogArea, "clear failed: " + removed.error().description());
        }
        logIfFailed(kLogArea, "cannot create the folder again", FileSystem::createDirectory(folder));
        if (done) RunLoop::main().post(done);
    });
}

void ImageDiskCache::waitUntilWritten() { shared_->writeQueue->waitUntilIdle(); }

// Waits for the queues only; answers already posted to the main run loop may still be due.
void ImageDiskCache::waitUntilIdle() {
    readQueue_->waitUntilIdle();
    waitUntilWritten();
}

}  // namespace platform
