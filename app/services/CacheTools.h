#pragma once
// The response cache: API answers kept on the device, so lists show their last page at
// once and the cache policy of ProtocolTools can answer from the device.
//
// One keyed archive per request in "ProtocolCache" of the library's documentation folder,
// under the root key "Procotol", named by the lowercase MD5 of the request's key text (its
// unsigned parameters, "key=value" in ascending key order). The file's modification date
// holds its expiry: the time of storing plus the interval. A look-up that tests expiry
// deletes a due file. Answers also stay in a memory map (shared with the image cache); at
// termination, files whose date is more than `cacheMaxCacheAge` (7 days) in the past are
// deleted. Responses are stored and looked up on the main thread; the archiving and writing
// of a stored answer's file happen on a serial queue of the cache, in the order stored, and
// whatever looks at the files (a look-up, the expiry test, the folder's size, the clean-up
// at termination) waits for the writes stored before it. An answer larger than any screen
// shows (past 100,000 values or 4 MB of text) is not kept, and the one kept before for its
// request stays.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/CacheFiles.h"
#include "app/services/ImageCacheNaming.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Subscription.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

namespace platform {
class ImageDiskCache;
}

namespace tavo {

class ImageCacheDelegate;

class CacheTools : public platform::Object {
    TAVO_OBJECT(CacheTools, platform::Object)
public:
    using Dictionary = platform::Dictionary;

    static std::shared_ptr<CacheTools> sharedCacheTools();
    // Kept for callers to come; nothing in the app calls these yet.
    static void setMaxCacheAge(std::int64_t seconds);
    static std::int64_t maxCacheAge();

    CacheTools();
    ~CacheTools() override;

    void storeWithProtocolParams(const Dictionary& params, const Dictionary& result, std::int64_t cacheInterval = 0);
    // The stored answer; with a non-zero interval, nothing once its expiry has passed (and
    // the due file is deleted).
    std::optional<Dictionary> getResultFromProtocolPramas(const Dictionary& params, double expirateInterval = 0);
    // Reads the request's stored answer into the memory map on the cache's queue, for a
    // look-up to come: the look-up waits for it instead of reading the file itself. An
    // answer stored for the request meanwhile is kept over what was read.
    void preloadResultFromProtocolParams(const Dictionary& params);

    static std::string getKeyWithParams(const Dictionary& params);
    std::string protocolCachePath();
    // The request's file, once the answers stored before have been written.
    std::string protocolCachePathWithFileName(const std::string& key);
    // Archives and writes at once, after the answers stored before.
    // Kept for callers to come; nothing in the app calls it yet.
    bool storeToDocumentWithFile(const std::string& key, const Dictionary& answer, platform::Date modified);
    std::optional<Dictionary> fileFromDocumentWithName(const std::string& key);
    bool isFileExpirateWithInterval(double interval, const std::string& key);
    bool isFileExpirateWithFileName(const std::string& key) { return isFileExpirateWithInterval(0, key); }

    static platform::Bytes dataFromDictionary(const Dictionary& answer);
    static std::optional<Dictionary> dictionaryFromData(const platform::Bytes& data);

    void clearMemory();
    // At termination: deletes what is older than the maximum age, then empties the stored
    // answer of each request `clearCacheWhenAppTerminate` names.
    void cleanDisk();
    // The requests whose stored answers do not outlive the process; none so far.
    virtual std::vector<Dictionary> clearCacheWhenAppTerminate() { return {}; }
    // Kept for callers to come; nothing in the app calls these yet.
    std::uint64_t getSize();
    std::size_t getDiskCount();
    // The bytes of the memory map's pictures in their JPEG form (quality 0).
    // Kept for callers to come; nothing in the app calls these yet.
    std::uint64_t getMemorySize();
    std::size_t getMemoryCount();

    // Plain files in the user's caches folder, by file name (a name that is not a plain file
    // name names no file; see CacheFiles).
    // Kept for callers to come; nothing in the app calls these yet.
    static std::optional<std::string> cacheFilePathWithFileName(const std::string& name) {
        return CacheFiles::pathForName(name);
    }
    static bool storeStringWithFileName(const std::string& name, const std::string& contents) {
        return CacheFiles::store(name, platform::Bytes(contents.begin(), contents.end()));
    }
    static bool storeFile(const std::string& name, const platform::Bytes& contents) {
        return CacheFiles::store(name, contents);
    }
    static std::string stringCacheWithFileName(const std::string& name) { return CacheFiles::text(name); }
    static std::optional<platform::Bytes> dataCacheWithFileName(const std::string& name) {
        return CacheFiles::data(name);
    }
    static bool expiredCacheWithFileName(const std::string& name, double expiredSecond) {
        return CacheFiles::expired(name, expiredSecond);
    }
    static bool existsCacheWithFileName(const std::string& name) { return CacheFiles::exists(name); }
    static bool deleteCacheWithFileName(const std::string& name) { return CacheFiles::remove(name); }

    // Images by key, in the memory map and in the image folder (CacheToolsImages.cpp). The
    // folder and the file naming are those of the remote-image loader's disk cache, so
    // either finds what the other stored. Main thread, except where said.
    using ImagePtr = std::shared_ptr<platform::Image>;
    static constexpr std::uint64_t kLowFreeMemoryBytes = 12582912;  // below it the map is emptied first
    static std::string diskCachePath() { return ImageCacheNaming::folder(); }
    static std::string cachePathForKey(std::string_view key) { return ImageCacheNaming::pathForKey(key); }
    static double imageScaleForKey(std::string_view key) { return ImageCacheNaming::scaleForKey(key); }

    void storeImage(const ImagePtr& image, std::optional<platform::Bytes> data, const std::string& key, bool toDisk);
    virtual void storeImage(const ImagePtr& image, const std::string& key) {
        storeImage(image, std::nullopt, key, true);
    }
    void storeImage(const ImagePtr& image, const std::string& key, bool toDisk) {
        storeImage(image, std::nullopt, key, toDisk);
    }
    ImagePtr imageFromKey(const std::string& key, bool fromDisk = true);
    // The delegate hears the answer on the main thread; an image already in memory (or a
    // missing key) is answered at once, on the calling thread. The delegate is held weakly:
    // one gone by the time the file is read hears nothing.
    // Kept for callers to come; nothing in the app calls it yet.
    void queryDiskCacheForKey(const std::string& key, std::shared_ptr<ImageCacheDelegate> delegate,
                              platform::Value userInfo = {});
    // Kept for callers to come; nothing in the app calls it yet.
    void removeImageForKey(const std::string& key, bool fromDisk = true);
    void clearDisk();
    // Tests: every queued image write and read has finished.
    // Kept for callers to come; nothing in the app calls it yet.
    void waitForImageQueues();

protected:
    platform::ImageDiskCache& imageDisk();

private:
    std::optional<Dictionary> answerInMemory(const std::string& key) const;
    // The request's file without waiting for the writes (creates the folder once).
    std::string answerFilePath(const std::string& key);
    void removeLeftoverAnswerFiles();
    static bool writeAnswerFile(const std::string& file, const Dictionary& answer, platform::Date modified);
    // Every instance's writes (the home feed's reader is an instance of its own).
    static platform::DispatchQueue& answerWrites();
    static void waitForStoredAnswers() { answerWrites().waitUntilIdle(); }

    void addImageToMemory(const std::string& key, const ImagePtr& image);
    ImagePtr imageInMemory(const std::string& key);

    std::shared_ptr<platform::ImageDiskCache> imageDisk_;  // owned, made on first use; main thread
    std::string imageCachePath() const;

    mutable std::mutex memoryMutex_;  // the map is read from the image write queue too
    std::map<std::string, platform::Value> memCache_;
    std::set<std::string> preloading_;  // keys whose preload has not landed and no store has overtaken
    bool cacheFolderReady_ = false;     // main thread
    platform::Subscriptions subscriptions_;
};

// The two cached home answers the recommend feed shows before its requests return.
class ProtocolCacheTools : public CacheTools {
    TAVO_OBJECT(ProtocolCacheTools, CacheTools)
public:
    static std::shared_ptr<ProtocolCacheTools> sharedProtocolCacheTools();
    std::optional<Dictionary> getTopRecommendFromCache();
    std::optional<Dictionary> getRecommendVideosFromCache();
    // Starts reading both off the main thread, so the feed's first fill finds them read.
    void preloadRecommendFeed();

private:
    static Dictionary topRecommendParams();
    static Dictionary recommendVideosParams();
};

}  // namespace tavo
