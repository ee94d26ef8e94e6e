#include "app/services/CacheTools.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "app/services/AnswerSizeLimit.h"
#include "app/services/CacheFolderScan.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"
#include "platform/ui/Application.h"
#include "platform/services/MemoryMonitor.h"

namespace tavo {
using platform::Date;
using platform::FileSystem;
using platform::Value;

namespace {
constexpr const char* kLogArea = "cache";

std::atomic<std::int64_t> cacheMaxAge{604800};  // 7 days

std::string textForm(const Value& value) {
    return value.isArray() || value.isDictionary() ? platform::json::write(value) : value.stringValue();
}
}  // namespace

std::shared_ptr<CacheTools> CacheTools::sharedCacheTools() { return platform::sharedInstance<CacheTools>(); }
void CacheTools::setMaxCacheAge(std::int64_t seconds) { cacheMaxAge = seconds; }
std::int64_t CacheTools::maxCacheAge() { return cacheMaxAge; }

CacheTools::CacheTools() {
    platform::logIfFailed(kLogArea, "cannot create the image cache", FileSystem::createDirectory(imageCachePath()));
    removeLeftoverAnswerFiles();
    auto& center = platform::NotificationCenter::defaultCenter();
    subscriptions_ += center.addObserver(this, platform::kApplicationWillTerminateNotification, nullptr,
                                         [this](const platform::Notification&) { cleanDisk(); });
    for (std::string relief : {std::string(platform::kApplicationDidReceiveMemoryWarningNotification),
                               std::string(platform::kApplicationDidEnterBackgroundNotification)})
        subscriptions_ +=
            center.addObserver(this, relief, nullptr, [this](const platform::Notification&) { clearMemory(); });
}

// What an instance stored is on the disk before it goes: the next one reads the files.
CacheTools::~CacheTools() { waitForStoredAnswers(); }

void CacheTools::removeLeftoverAnswerFiles() {
    // Once per folder (a test moves the home): the first cache of the process clears the
    // temporaries of answers a killed process was writing. On the writes' own queue, ahead
    // of this process's first write, so none of ours is ever taken for one.
    static std::mutex sweptMutex;  // a cache may be made on any thread
    static std::string swept;
    const std::string folder = protocolCachePath();
    {
        std::lock_guard lock(sweptMutex);
        if (swept == folder) return;
        swept = folder;
    }
    answerWrites().async([folder] { FileSystem::removeStaleTemporariesIn(folder); });
}

platform::DispatchQueue& CacheTools::answerWrites() {
    // Archiving an answer took the launch's main thread as long as reading both home answers
    // back; the files are a cache, so nothing waits for them but their readers.
    // Never destroyed: the single instances, which wait on it as they go, may outlive the
    // program's other statics at exit.
    static auto* queue = new platform::DispatchQueue("response-cache.write", 1);
    return *queue;
}

std::string CacheTools::imageCachePath() const { return diskCachePath(); }

std::string CacheTools::getKeyWithParams(const Dictionary& params) {
    if (params.empty()) return std::string(keys::kDefaultCacheKey);
    std::vector<const Dictionary::Entry*> entries;
    for (const auto& entry : params) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::string key;
    for (const auto* entry : entries) key += entry->first + "=" + textForm(entry->second);
    return key;
}

std::string CacheTools::protocolCachePath() {
    return (platform::paths::documentation() / keys::kProtocolCacheFolder).string();
}

std::string CacheTools::answerFilePath(const std::string& key) {
    if (!cacheFolderReady_) cacheFolderReady_ = FileSystem::createDirectory(protocolCachePath()).ok();
    return protocolCachePath() + "/" + Tools::md5(key);
}

std::string CacheTools::protocolCachePathWithFileName(const std::string& key) {
    waitForStoredAnswers();
    return answerFilePath(key);
}

platform::Bytes CacheTools::dataFromDictionary(const Dictionary& answer) {
    return platform::KeyedArchive::archive(Value(answer), keys::kArchiveRootKey).valueOr({});
}

std::optional<CacheTools::Dictionary> CacheTools::dictionaryFromData(const platform::Bytes& data) {
    auto value = platform::KeyedArchive::unarchive(data, keys::kArchiveRootKey);
    if (!value.ok() || !value->isDictionary()) return std::nullopt;
    return value->dictionary();
}

bool CacheTools::writeAnswerFile(const std::string& file, const Dictionary& answer, Date modified) {
    const platform::Bytes data = dataFromDictionary(answer);
    if (data.empty()) return false;
    // A cache's copy, which does not wait for the disk (an unreadable one is asked for again).
    return FileSystem::replaceAtomically(file, data, 0600, FileSystem::Durability::Cache).ok() &&
           FileSystem::setModificationDate(file, modified).ok();
}

bool CacheTools::storeToDocumentWithFile(const std::string& key, const Dictionary& answer, Date modified) {
    return writeAnswerFile(protocolCachePathWithFileName(key), answer, modified);
}

std::optional<CacheTools::Dictionary> CacheTools::fileFromDocumentWithName(const std::string& key) {
    auto data = FileSystem::readFile(protocolCachePathWithFileName(key));
    if (!data.ok()) return std::nullopt;
    return dictionaryFromData(*data);
}

bool CacheTools::isFileExpirateWithInterval(double interval, const std::string& key) {
    const std::string file = protocolCachePathWithFileName(key);
    auto modified = FileSystem::modificationDate(file);
    if (!modified.ok()) return false;  // a missing file is not due
    if (*modified > Date::now().addingSeconds(interval)) return false;
    platform::logIfFailed(kLogArea, "cannot remove an expired answer", FileSystem::removeItem(file));
    return true;
}

void CacheTools::storeWithProtocolParams(const Dictionary& params, const Dictionary& result,
                                         std::int64_t cacheInterval) {
    if (!AnswerSizeLimit::fits(Value(result))) {
        platform::logWarning(kLogArea, "an answer too large to keep was not stored");
        return;
    }
    const std::string key = getKeyWithParams(params);
    Value kept(result);  // the file's writer shares it with the memory map; neither changes it
    {
        std::lock_guard lock(memoryMutex_);
        memCache_[key] = kept;
        preloading_.erase(key);
    }
    answerWrites().async([file = answerFilePath(key), kept = std::move(kept),
                          modified = Date::now().addingSeconds(static_cast<double>(cacheInterval))] {
        if (!writeAnswerFile(file, kept.dictionary(), modified))
            platform::logWarning(kLogArea, "cannot write a stored answer");
    });
}

std::optional<CacheTools::Dictionary> CacheTools::getResultFromProtocolPramas(const Dictionary& params,
                                                                              double expirateInterval) {
    const std::string key = getKeyWithParams(params);
    if (expirateInterval != 0 && isFileExpirateWithFileName(key)) return std::nullopt;
    if (auto kept = answerInMemory(key)) return kept;
    // A preload of this very file may be on the queue: let it land rather than read twice.
    waitForStoredAnswers();
    if (auto kept = answerInMemory(key)) return kept;
    return fileFromDocumentWithName(key);
}

std::optional<CacheTools::Dictionary> CacheTools::answerInMemory(const std::string& key) const {
    std::lock_guard lock(memoryMutex_);
    if (auto found = memCache_.find(key); found != memCache_.end() && found->second.isDictionary())
        return found->second.dictionary();
    return std::nullopt;
}

void CacheTools::preloadResultFromProtocolParams(const Dictionary& params) {
    const std::string key = getKeyWithParams(params);
    {
        std::lock_guard lock(memoryMutex_);
        if (memCache_.contains(key) || !preloading_.insert(key).second) return;
    }
    // `this` outlives the task: an instance waits for the queue as it goes.
    answerWrites().async([this, key, file = answerFilePath(key)] {
        auto data = FileSystem::readFile(file);
        auto answer = data.ok() ? dictionaryFromData(*data) : std::nullopt;
        std::lock_guard lock(memoryMutex_);
        // A store since the preload began took the key out: its answer is the newer one.
        if (preloading_.erase(key) && answer) memCache_.try_emplace(key, Value(std::move(*answer)));
    });
}

void CacheTools::clearMemory() {
    std::lock_guard lock(memoryMutex_);
    memCache_.clear();
}

void CacheTools::cleanDisk() {
    waitForStoredAnswers();
    const Date limit = Date::now().addingSeconds(-static_cast<double>(cacheMaxAge.load()));
    for (const std::string& folder : {imageCachePath(), protocolCachePath()})
        CacheFolderScan::removeFilesDatedUpTo(folder, limit);
    for (const Dictionary& params : clearCacheWhenAppTerminate()) storeWithProtocolParams(params, Dictionary{});
}

std::uint64_t CacheTools::getSize() {
    waitForStoredAnswers();
    std::uint64_t total = 0;
    for (const std::string& folder : {imageCachePath(), protocolCachePath()})
        total += FileSystem::folderSize(folder).valueOr(0);
    return total;
}

std::size_t CacheTools::getDiskCount() {
    waitForStoredAnswers();
    return CacheFolderScan::entryCount(imageCachePath()) + CacheFolderScan::entryCount(protocolCachePath());
}

std::uint64_t CacheTools::getMemorySize() {
    std::vector<ImagePtr> images;
    {
        std::lock_guard lock(memoryMutex_);
        for (const auto& [key, value] : memCache_)
            if (auto image = platform::objectCast<platform::Image>(value.object())) images.push_back(image);
    }
    std::uint64_t total = 0;
    for (const auto& image : images) total += image->jpegData(0).size();
    return total;
}

std::size_t CacheTools::getMemoryCount() {
    std::lock_guard lock(memoryMutex_);
    return memCache_.size();
}

// MARK: - ProtocolCacheTools

std::shared_ptr<ProtocolCacheTools> ProtocolCacheTools::sharedProtocolCacheTools() {
    return platform::sharedInstance<ProtocolCacheTools>();
}

CacheTools::Dictionary ProtocolCacheTools::topRecommendParams() {
    return Dictionary{{std::string(keys::kType), "get_top_recommend"},
                      {std::string(keys::kProductType), keys::kProductTavo}};
}

CacheTools::Dictionary ProtocolCacheTools::recommendVideosParams() {
    const Value hex = StorageTools::valueForKey(keys::kUserHex);
    return Dictionary{{std::string(keys::kType), "get_recommend_videos"},
                      {std::string(keys::kProductType), keys::kProductTavo},
                      {"user_hex", hex.isNil() ? Value("") : hex}};
}

std::optional<CacheTools::Dictionary> ProtocolCacheTools::getTopRecommendFromCache() {
    return getResultFromProtocolPramas(topRecommendParams());
}

// The videos' answer is the shared instance's, where the requests store it.
std::optional<CacheTools::Dictionary> ProtocolCacheTools::getRecommendVideosFromCache() {
    return CacheTools::sharedCacheTools()->getResultFromProtocolPramas(recommendVideosParams());
}

void ProtocolCacheTools::preloadRecommendFeed() {
    preloadResultFromProtocolParams(topRecommendParams());
    CacheTools::sharedCacheTools()->preloadResultFromProtocolParams(recommendVideosParams());
}

}  // namespace tavo
