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
// deleted. Responses are stored and looked up on the main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Subscription.h"
#include "platform/foundation/Value.h"

namespace tavo {

class CacheTools : public platform::Object {
    TAVO_OBJECT(CacheTools, platform::Object)
public:
    using Dictionary = platform::Dictionary;

    static std::shared_ptr<CacheTools> sharedCacheTools();
    static void setMaxCacheAge(std::int64_t seconds);
    static std::int64_t maxCacheAge();

    CacheTools();

    void storeWithProtocolParams(const Dictionary& params, const Dictionary& result, std::int64_t cacheInterval = 0);
    // The stored answer; with a non-zero interval, nothing once its expiry has passed (and
    // the due file is deleted).
    std::optional<Dictionary> getResultFromProtocolPramas(const Dictionary& params, double expirateInterval = 0);

    static std::string getKeyWithParams(const Dictionary& params);
    std::string protocolCachePath();
    std::string protocolCachePathWithFileName(const std::string& key);
    bool storeToDocumentWithFile(const std::string& key, const Dictionary& answer, platform::Date modified);
    std::optional<Dictionary> fileFromDocumentWithName(const std::string& key);
    bool isFileExpirateWithInterval(double interval, const std::string& key);
    bool isFileExpirateWithFileName(const std::string& key) { return isFileExpirateWithInterval(0, key); }

    static platform::Bytes dataFromDictionary(const Dictionary& answer);
    static std::optional<Dictionary> dictionaryFromData(const platform::Bytes& data);

    void clearMemory();
    void cleanDisk();
    std::uint64_t getSize();
    std::size_t getDiskCount();
    std::size_t getMemoryCount();

private:
    std::string imageCachePath() const;

    mutable std::mutex memoryMutex_;  // the map is read from the image write queue too
    std::map<std::string, platform::Value> memCache_;
    bool cacheFolderReady_ = false;  // main thread
    platform::Subscriptions subscriptions_;
};

// The two cached home answers the recommend feed shows before its requests return.
class ProtocolCacheTools : public CacheTools {
    TAVO_OBJECT(ProtocolCacheTools, CacheTools)
public:
    static std::shared_ptr<ProtocolCacheTools> sharedProtocolCacheTools();
    std::optional<Dictionary> getTopRecommendFromCache();
    std::optional<Dictionary> getRecommendVideosFromCache();
};

}  // namespace tavo
