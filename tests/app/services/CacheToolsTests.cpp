#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/services/CacheTools.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Application.h"
#include "platform/services/MemoryMonitor.h"
#include "ServicesTestWorld.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestPaths.h"

namespace tavo {
namespace {
using platform::Dictionary;
using platform::Value;

class CacheToolsTest : public testing::ServicesTest {
protected:
    const Dictionary params_{{"type", "get_channels"}, {"product_type", "Davuroviz_ovivuv"}};
    const Dictionary answer_{{"error", Dictionary{{"code", 0}, {"msg", ""}}},
                             {"num", 2},
                             {"data", platform::Array{Dictionary{{"cid", 1}}, Value::null(), true, 2.5}}};
};

TEST_F(CacheToolsTest, KeyTextAndFileName) {
    EXPECT_EQ(CacheTools::getKeyWithParams(params_), "product_type=Davuroviz_ovivuvtype=get_channels");
    EXPECT_EQ(CacheTools::getKeyWithParams(Dictionary{}), "Default-Key");
    auto cache = CacheTools::sharedCacheTools();
    const std::string file = cache->protocolCachePathWithFileName(CacheTools::getKeyWithParams(params_));
    EXPECT_EQ(file, (platform::paths::documentation() / "ProtocolCache").string() + "/" +
                        platform::md5Hex("product_type=Davuroviz_ovivuvtype=get_channels"));
}

TEST_F(CacheToolsTest, ArchiveKeepsEveryKindOfValue) {
    const auto back = CacheTools::dictionaryFromData(CacheTools::dataFromDictionary(answer_));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, answer_);
    EXPECT_FALSE(CacheTools::dictionaryFromData(platform::Bytes{1, 2, 3}));
}

TEST_F(CacheToolsTest, AnswerStoredWithoutIntervalIsDueAtOnce) {
    auto cache = CacheTools::sharedCacheTools();
    cache->storeWithProtocolParams(params_, answer_);
    EXPECT_EQ(cache->getResultFromProtocolPramas(params_), answer_);
    EXPECT_FALSE(cache->getResultFromProtocolPramas(params_, 600));
    EXPECT_FALSE(
        platform::FileSystem::exists(cache->protocolCachePathWithFileName(CacheTools::getKeyWithParams(params_))));
}

TEST_F(CacheToolsTest, AnswerLivesForItsInterval) {
    auto cache = CacheTools::sharedCacheTools();
    cache->storeWithProtocolParams(params_, answer_, 86400);
    clock_->advance(86399);
    EXPECT_EQ(cache->getResultFromProtocolPramas(params_, 86400), answer_);
    clock_->advance(2);
    EXPECT_FALSE(cache->getResultFromProtocolPramas(params_, 86400));
}

TEST_F(CacheToolsTest, AfterARestartTheFileAnswers) {
    CacheTools::sharedCacheTools()->storeWithProtocolParams(params_, answer_, 3600);
    platform::testing::resetWorld();  // a new process: an empty memory map
    auto cache = CacheTools::sharedCacheTools();
    EXPECT_EQ(cache->getMemoryCount(), 0u);
    EXPECT_EQ(cache->getResultFromProtocolPramas(params_, 3600), answer_);
    EXPECT_EQ(cache->getResultFromProtocolPramas(params_), answer_);
}

// Kept answers are a cache's copies, not waited onto the disk: one a crash of the system
// left torn or empty reads as no answer, and the next answer replaces it.
TEST_F(CacheToolsTest, AKeptAnswerTornByACrashReadsAsNoneAndIsReplaced) {
    const platform::Bytes whole = CacheTools::dataFromDictionary(answer_);
    for (const platform::Bytes& torn : {platform::Bytes{}, platform::Bytes(whole.begin(), whole.begin() + 40)}) {
        SCOPED_TRACE(torn.size());
        CacheTools::sharedCacheTools()->storeWithProtocolParams(params_, answer_, 3600);
        // The path is given once the stored answer is on the disk, which the crash then tears.
        const std::string file =
            CacheTools::sharedCacheTools()->protocolCachePathWithFileName(CacheTools::getKeyWithParams(params_));
        ASSERT_TRUE(platform::FileSystem::writeFile(file, torn).ok());
        ASSERT_TRUE(platform::FileSystem::setModificationDate(file, platform::Date::now().addingSeconds(3600)).ok());
        platform::testing::resetWorld();  // the next launch
        auto cache = CacheTools::sharedCacheTools();
        EXPECT_FALSE(cache->getResultFromProtocolPramas(params_, 3600));
        cache->storeWithProtocolParams(params_, answer_, 3600);
        platform::testing::resetWorld();
        EXPECT_EQ(CacheTools::sharedCacheTools()->getResultFromProtocolPramas(params_, 3600), answer_);
    }
}

// A process killed while it wrote an answer (services_answer_cache_child, killed before the
// rename that puts the file in place) once left the temporary in the cache's folder for
// good. The next launch's cache removes it, and the answer is simply not there.
TEST_F(CacheToolsTest, ATemporaryLeftByAKilledWriteGoesAtTheNextLaunch) {
    const std::filesystem::path child = home_ / "child";
    const std::filesystem::path folder = child / "Library" / "Documentation" / keys::kProtocolCacheFolder;
    auto leftovers = [&] {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            names.push_back(entry.path().filename().string());
        return names;
    };
    testing::ChildEnd end = testing::runToEnd(testing::paths::kAnswerCacheChild, {child.string()});
    ASSERT_TRUE(end.killed()) << end.exitStatus;
    const auto left = leftovers();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].starts_with(".") && left[0].find(".tmp-") != std::string::npos) << left[0];

    platform::paths::setHome(child);  // the next launch
    platform::testing::resetWorld();
    auto cache = CacheTools::sharedCacheTools();
    EXPECT_EQ(cache->getDiskCount(), 0u);
    EXPECT_TRUE(leftovers().empty());
    EXPECT_FALSE(cache->getResultFromProtocolPramas(Dictionary{{"type", "get_channels"}}));
    platform::paths::setHome(home_);
}

// The feed's stored answers are read off the main thread at launch; the look-up then finds
// them in memory, without reading the file.
TEST_F(CacheToolsTest, APreloadedAnswerIsFoundWithoutItsFile) {
    CacheTools::sharedCacheTools()->storeWithProtocolParams(params_, answer_, 3600);
    platform::testing::resetWorld();  // the next launch
    auto cache = CacheTools::sharedCacheTools();
    cache->preloadResultFromProtocolParams(params_);
    // The path is given once the cache's queue has done what was queued before: the preload.
    const std::string file = cache->protocolCachePathWithFileName(CacheTools::getKeyWithParams(params_));
    ASSERT_TRUE(platform::FileSystem::removeItem(file).ok());
    EXPECT_EQ(cache->getResultFromProtocolPramas(params_), answer_);
}

// A preload still reading the older file when a newer answer is stored (and the memory map
// emptied, in the second round) never brings the older answer back. The file is a pipe,
// so the preload's reading is held until the test feeds it.
TEST_F(CacheToolsTest, APreloadLandingAfterAStoreKeepsTheNewerAnswer) {
    const Dictionary older{{"num", 1}}, newer{{"num", 2}};
    const platform::Bytes olderFile = CacheTools::dataFromDictionary(older);
    for (bool memoryEmptiedMeanwhile : {false, true}) {
        SCOPED_TRACE(memoryEmptiedMeanwhile);
        platform::testing::resetWorld();
        auto cache = CacheTools::sharedCacheTools();
        const std::string file = cache->protocolCachePathWithFileName(CacheTools::getKeyWithParams(params_));
        (void)platform::FileSystem::removeItem(file);
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        cache->preloadResultFromProtocolParams(params_);
        cache->storeWithProtocolParams(params_, newer, 3600);
        if (memoryEmptiedMeanwhile) cache->clearMemory();
        {
            std::ofstream pipe(file, std::ios::binary);  // opens once the preload reads
            pipe.write(reinterpret_cast<const char*>(olderFile.data()), std::streamsize(olderFile.size()));
        }
        EXPECT_EQ(cache->getResultFromProtocolPramas(params_), newer);
        // The path is given once the store's write has replaced the pipe.
        const std::string written = cache->protocolCachePathWithFileName(CacheTools::getKeyWithParams(params_));
        EXPECT_EQ(CacheTools::dictionaryFromData(platform::FileSystem::readFile(written).valueOr({})), newer);
    }
}

// A banner answer of 100,000 items took the main thread half a minute and gigabytes to
// archive, at every refresh: an answer larger than any screen shows is delivered but not
// kept, and the answer kept before stays.
TEST_F(CacheToolsTest, AnAnswerTooLargeToKeepLeavesTheOneKeptBefore) {
    auto cache = CacheTools::sharedCacheTools();
    cache->storeWithProtocolParams(params_, answer_, 3600);
    platform::Array items(100'000, Value(Dictionary{{"flvid", "1"}}));
    Dictionary longList = answer_, longTitle = answer_;
    longList.set("data", std::move(items));
    longTitle.set("data", platform::Array{Dictionary{{"title", std::string(5'000'000, 'x')}}});
    for (const Dictionary& large : {longList, longTitle}) {
        cache->storeWithProtocolParams(params_, large, 3600);
        EXPECT_EQ(cache->getResultFromProtocolPramas(params_, 3600), answer_);
    }
    platform::testing::resetWorld();
    EXPECT_EQ(CacheTools::sharedCacheTools()->getResultFromProtocolPramas(params_, 3600), answer_);
}

TEST_F(CacheToolsTest, TerminationDeletesFilesAWeekPastTheirExpiry) {
    auto cache = CacheTools::sharedCacheTools();
    const Dictionary other{{"type", "get_start_pic"}, {"product_type", "Davuroviz_ovivuv"}};
    cache->storeWithProtocolParams(params_, answer_, 0);
    cache->storeWithProtocolParams(other, answer_, 86400);
    clock_->advance(7 * 86400 + 1);
    platform::NotificationCenter::defaultCenter().post(platform::kApplicationWillTerminateNotification);
    const auto fileOf = [&](const Dictionary& p) {
        return cache->protocolCachePathWithFileName(CacheTools::getKeyWithParams(p));
    };
    EXPECT_FALSE(platform::FileSystem::exists(fileOf(params_)));
    EXPECT_TRUE(platform::FileSystem::exists(fileOf(other)));  // its expiry was a day later
}

TEST_F(CacheToolsTest, MemoryWarningAndBackgroundEmptyTheMap) {
    auto cache = CacheTools::sharedCacheTools();
    for (std::string relief : {std::string(platform::kApplicationDidReceiveMemoryWarningNotification),
                               std::string(platform::kApplicationDidEnterBackgroundNotification)}) {
        cache->storeWithProtocolParams(params_, answer_, 60);
        EXPECT_EQ(cache->getMemoryCount(), 1u);
        platform::NotificationCenter::defaultCenter().post(relief);
        EXPECT_EQ(cache->getMemoryCount(), 0u) << relief;
        EXPECT_EQ(cache->getResultFromProtocolPramas(params_), answer_);  // from the file
    }
}

TEST_F(CacheToolsTest, TheMemorySizeCountsThePicturesInTheirJpegForm) {
    auto cache = CacheTools::sharedCacheTools();
    EXPECT_EQ(cache->getMemorySize(), 0u);
    cache->storeWithProtocolParams(params_, answer_, 60);  // an answer is no picture
    EXPECT_EQ(cache->getMemorySize(), 0u);
    auto picture = platform::Image::filled({16, 8}, 1, platform::Color::whiteColor());
    cache->storeImage(picture, "http://pic/a.jpg", false);
    EXPECT_EQ(cache->getMemorySize(), picture->jpegData(0).size());
    EXPECT_GT(cache->getMemorySize(), 0u);
}

// A subclass that names a request whose stored answer must not outlive the process.
class ShortLivedAnswers final : public CacheTools {
public:
    std::vector<Dictionary> clearCacheWhenAppTerminate() override {
        return {Dictionary{{"type", "get_channels"}, {"product_type", "Davuroviz_ovivuv"}}};
    }
};

TEST_F(CacheToolsTest, TerminationEmptiesTheAnswersItIsToldToForget) {
    auto cache = platform::make<ShortLivedAnswers>();
    cache->storeWithProtocolParams(params_, answer_, 86400);
    cache->cleanDisk();
    EXPECT_EQ(cache->getResultFromProtocolPramas(params_), Dictionary{});
}

TEST_F(CacheToolsTest, PlainFilesInTheCachesFolder) {
    EXPECT_EQ(CacheTools::cacheFilePathWithFileName("notes.txt"), (platform::paths::caches() / "notes.txt").string());
    EXPECT_TRUE(CacheTools::expiredCacheWithFileName("notes.txt", 60));  // missing
    EXPECT_EQ(CacheTools::stringCacheWithFileName("notes.txt"), "");
    EXPECT_FALSE(CacheTools::dataCacheWithFileName("notes.txt"));
    EXPECT_TRUE(CacheTools::deleteCacheWithFileName("notes.txt"));  // nothing to delete

    ASSERT_TRUE(CacheTools::storeStringWithFileName("notes.txt", "第一行"));
    ASSERT_TRUE(CacheTools::storeStringWithFileName("notes.txt", "第二行"));  // replaced, not appended
    EXPECT_TRUE(CacheTools::existsCacheWithFileName("notes.txt"));
    EXPECT_EQ(CacheTools::stringCacheWithFileName("notes.txt"), "第二行");
    ASSERT_TRUE(CacheTools::storeFile("blob", platform::Bytes{0, 1, 2}));
    EXPECT_EQ(CacheTools::dataCacheWithFileName("blob"), (platform::Bytes{0, 1, 2}));

    clock_->advance(30);
    EXPECT_FALSE(CacheTools::expiredCacheWithFileName("notes.txt", 60));
    clock_->advance(31);
    EXPECT_TRUE(CacheTools::expiredCacheWithFileName("notes.txt", 60));
    EXPECT_FALSE(CacheTools::existsCacheWithFileName("notes.txt"));  // an expired file is deleted
    EXPECT_TRUE(CacheTools::deleteCacheWithFileName("blob"));
    EXPECT_FALSE(CacheTools::existsCacheWithFileName("blob"));
}

TEST_F(CacheToolsTest, AFileNameNeverReachesOutsideTheCachesFolder) {
    const auto outside = platform::paths::caches().parent_path() / "kept.txt";
    ASSERT_TRUE(platform::FileSystem::writeFile(outside, std::string_view("mine")).ok());
    const std::vector<std::string> hostile{"", ".", "..", "../kept.txt", "a/b", "/etc/passwd", std::string("a\0b", 3)};
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(CacheTools::cacheFilePathWithFileName(name));
        EXPECT_FALSE(CacheTools::storeStringWithFileName(name, "x"));
        EXPECT_FALSE(CacheTools::existsCacheWithFileName(name));
        EXPECT_EQ(CacheTools::stringCacheWithFileName(name), "");
        EXPECT_TRUE(CacheTools::deleteCacheWithFileName(name));
    }
    EXPECT_TRUE(platform::FileSystem::exists(outside));
}

}  // namespace
}  // namespace tavo

namespace tavo {
namespace {

class HomeCacheTest : public testing::ServicesTest {};

TEST_F(HomeCacheTest, TheRecommendFeedReadsItsTwoStoredAnswers) {
    const platform::Dictionary answer{{"error", platform::Dictionary{{"code", 0}}}, {"num", 1}};
    auto cache = CacheTools::sharedCacheTools();
    cache->storeWithProtocolParams({{"type", "get_top_recommend"}, {"product_type", "Davuroviz_ovivuv"}}, answer);
    cache->storeWithProtocolParams(
        {{"type", "get_recommend_videos"}, {"product_type", "Davuroviz_ovivuv"}, {"user_hex", ""}}, answer);
    auto home = ProtocolCacheTools::sharedProtocolCacheTools();
    EXPECT_EQ(home->getTopRecommendFromCache(), answer);  // from the file: its own memory map is empty
    EXPECT_EQ(home->getRecommendVideosFromCache(), answer);
    StorageTools::saveValueWithKey("user_hex", "hex42");
    EXPECT_FALSE(home->getRecommendVideosFromCache());
}

// The launch's preload reads both answers from the instances the feed asks.
TEST_F(HomeCacheTest, ThePreloadedFeedAnswersAreFoundWithoutTheirFiles) {
    const platform::Dictionary answer{{"error", platform::Dictionary{{"code", 0}}}, {"num", 1}};
    const platform::Dictionary top{{"type", "get_top_recommend"}, {"product_type", "Davuroviz_ovivuv"}};
    const platform::Dictionary videos{
        {"type", "get_recommend_videos"}, {"product_type", "Davuroviz_ovivuv"}, {"user_hex", ""}};
    CacheTools::sharedCacheTools()->storeWithProtocolParams(top, answer);
    CacheTools::sharedCacheTools()->storeWithProtocolParams(videos, answer);
    platform::testing::resetWorld();
    auto home = ProtocolCacheTools::sharedProtocolCacheTools();
    home->preloadRecommendFeed();
    auto shared = CacheTools::sharedCacheTools();
    for (const auto& params : {top, videos})
        ASSERT_TRUE(platform::FileSystem::removeItem(
                        shared->protocolCachePathWithFileName(CacheTools::getKeyWithParams(params)))
                        .ok());
    EXPECT_EQ(home->getTopRecommendFromCache(), answer);
    EXPECT_EQ(home->getRecommendVideosFromCache(), answer);
}

}  // namespace
}  // namespace tavo
