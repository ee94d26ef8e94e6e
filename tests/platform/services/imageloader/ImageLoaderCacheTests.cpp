#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/ImageDiskCache.h"
#include "platform/services/MemoryMonitor.h"
#include "tests/platform/services/imageloader/ImageLoaderTestSupport.h"

using namespace platform;
using tavo::testing::ImageLoaderTest;
using tavo::testing::pngOf;
using tavo::testing::shows;

namespace {

std::shared_ptr<Image> square(int pixels) { return Image::filled({double(pixels), double(pixels)}, 1, Color::black()); }

TEST(ImageMemoryCacheTest, EvictsTheLeastRecentlyUsedPastTheCostLimit) {
    ImageMemoryCache cache;
    std::size_t cost = ImageMemoryCache::costOf(*square(10));
    EXPECT_EQ(cost, 10u * 10 * 4);
    cache.setCostLimit(cost * 2);
    cache.setImage(square(10), "a");
    cache.setImage(square(10), "b");
    ASSERT_TRUE(cache.imageForKey("a"));  // "a" is now the most recently used
    cache.setImage(square(10), "c");

    EXPECT_TRUE(cache.imageForKey("a"));
    EXPECT_FALSE(cache.imageForKey("b"));
    EXPECT_TRUE(cache.imageForKey("c"));
    EXPECT_EQ(cache.totalCost(), cost * 2);

    cache.setImage(square(10), "c");  // replacing costs nothing extra
    EXPECT_EQ(cache.totalCost(), cost * 2);
    cache.setImage(square(20), "big");  // alone above the limit: not kept, nothing evicted
    EXPECT_FALSE(cache.imageForKey("big"));
    EXPECT_EQ(cache.count(), 2u);

    cache.setCostLimit(cost);  // lowering the limit evicts at once
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_TRUE(cache.imageForKey("c"));
    cache.removeAll();
    EXPECT_EQ(cache.totalCost(), 0u);
}

// Queries for a file already being read share that reading. The file is a pipe, so the
// first reading is held in its open() until the test writes the picture into it.
TEST(ImageDiskCacheTest, QueriesForAFileBeingReadShareOnePicture) {
    const auto folder = std::filesystem::temp_directory_path() / ("tavo-disk-reads-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::vector<std::shared_ptr<Image>> answers;
    auto cache = std::make_unique<ImageDiskCache>(folder);
    const auto path = cache->pathForKey("tile");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    for (int i = 0; i < 3; ++i)
        cache->queryImage("tile", [&](std::shared_ptr<Image> image) { answers.push_back(image); });
    const Bytes png = pngOf(1);
    // Feeds every reading that opens the pipe until the cache is gone, so a reading of its
    // own per query would still end (and fail the checks below) rather than wait for ever.
    std::atomic<bool> cacheGone{false};
    std::thread writer([&] {
        // A reading that closes early makes a write fail, not end the test's process.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        while (!cacheGone) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) {
                std::this_thread::yield();
                continue;
            }
            ::fcntl(fd, F_SETFL, 0);
            (void)!::write(fd, png.data(), png.size());
            ::close(fd);
        }
    });
    RunLoop::main().runUntil([&] { return answers.size() == 3; });
    cache.reset();  // waits for its readings
    cacheGone = true;
    writer.join();
    std::filesystem::remove_all(folder);
    ASSERT_EQ(answers.size(), 3u);
    ASSERT_TRUE(answers[0]);
    EXPECT_TRUE(shows(answers[0], 1));
    EXPECT_EQ(answers[1], answers[0]);
    EXPECT_EQ(answers[2], answers[0]);
}

TEST_F(ImageLoaderTest, AnswersFromMemoryThenDiskThenNetwork) {
    std::string url = png(1);
    auto first = loadNow(url);
    EXPECT_EQ(first.cacheType, ImageCacheType::None);
    EXPECT_TRUE(shows(first.image, 1));
    EXPECT_FALSE(first.error);

    // A memory hit answers before loadImage returns.
    std::optional<ImageLoadResult> second;
    EXPECT_EQ(loader()->loadImage(url, [&](const ImageLoadResult& r) { second = r; }), 0u);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->cacheType, ImageCacheType::Memory);
    EXPECT_EQ(second->image, first.image);

    ASSERT_TRUE(waitForFile(loader()->diskCache().pathForKey(url)));
    loader()->clearMemory();
    auto third = loadNow(url);
    EXPECT_EQ(third.cacheType, ImageCacheType::Disk);
    EXPECT_TRUE(shows(third.image, 1));
    EXPECT_EQ(loader()->memoryCache().count(), 1u);  // the disk answer is kept in memory

    bool cleared = false;
    loader()->clearDisk([&] { cleared = true; });
    ASSERT_TRUE(waitFor([&] { return cleared; }));
    loader()->clearMemory();
    EXPECT_EQ(loadNow(url).cacheType, ImageCacheType::None);
    EXPECT_EQ(hits("/png/1"), 2);
}

TEST_F(ImageLoaderTest, DiskFilesAreNamedByTheMd5OfTheAddressAndClearingRemovesThem) {
    auto& disk = loader()->diskCache();
    EXPECT_EQ(disk.folder(), paths::caches() / "ImageCache");
    EXPECT_TRUE(std::filesystem::is_directory(disk.folder()));
    // md5 of the UTF-8 bytes, 32 lowercase digits, no extension.
    EXPECT_EQ(disk.pathForKey("http://example.com/a.png"), disk.folder() / "b876851593b9e119ed73f38561576bda");

    ASSERT_TRUE(loadNow(png(1)).image);
    ASSERT_TRUE(loadNow(png(2)).image);
    auto file = disk.pathForKey(png(1));
    ASSERT_TRUE(waitForFile(file) && waitForFile(disk.pathForKey(png(2))));
    EXPECT_EQ(*FileSystem::readFile(file), pngOf(1));  // the bytes as fetched

    std::uint64_t expected = pngOf(1).size() + pngOf(2).size();
    EXPECT_EQ(loader()->diskSize(), expected);
    std::optional<std::uint64_t> measured;
    loader()->calculateDiskSize([&](std::uint64_t bytes) { measured = bytes; });
    ASSERT_TRUE(waitFor([&] { return measured.has_value(); }));
    EXPECT_EQ(*measured, expected);

    bool cleared = false;
    loader()->clearDisk([&] { cleared = true; });
    ASSERT_TRUE(waitFor([&] { return cleared; }));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::is_directory(disk.folder()));  // empty, ready for the next write
    EXPECT_EQ(loader()->diskSize(), 0u);
}

TEST_F(ImageLoaderTest, FindsWhatTheAppCacheStoredUnderTheSameKey) {
    // The app's image cache writes a picture's bytes under the MD5 of its key.
    std::string url = png(7);
    ASSERT_TRUE(FileSystem::writeFile(loader()->diskCache().pathForKey(url), pngOf(3)));
    auto answer = loadNow(url);
    EXPECT_EQ(answer.cacheType, ImageCacheType::Disk);
    EXPECT_TRUE(shows(answer.image, 3));
    EXPECT_EQ(hits("/png/7"), 0);
}

// An error page kept by mistake, or a file a system crash emptied or cut short (the files
// are not waited onto the disk): each is a miss, fetched again and replaced.
TEST_F(ImageLoaderTest, AFileThatHoldsNoPictureIsAMissAndIsReplaced) {
    const Bytes whole = pngOf(4);
    const std::vector<Bytes> kept{Bytes{'<', 'h', 't', 'm', 'l', '>'}, Bytes{},
                                  Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2))};
    for (const Bytes& bad : kept) {
        SCOPED_TRACE(bad.size());
        loader()->clearMemory();
        std::string url = png(4);
        auto file = loader()->diskCache().pathForKey(url);
        ASSERT_TRUE(FileSystem::writeFile(file, bad));
        auto answer = loadNow(url);
        EXPECT_EQ(answer.cacheType, ImageCacheType::None);
        EXPECT_TRUE(shows(answer.image, 4));
        ASSERT_TRUE(waitFor([&] { return FileSystem::readFile(file).valueOr({}) == whole; }));
    }
}

TEST_F(ImageLoaderTest, AMemoryWarningEmptiesTheMemoryCache) {
    ASSERT_TRUE(loadNow(png(1)).image);
    EXPECT_EQ(loader()->memoryCache().count(), 1u);
    NotificationCenter::defaultCenter().post(kApplicationDidReceiveMemoryWarningNotification);
    EXPECT_EQ(loader()->memoryCache().count(), 0u);
    EXPECT_EQ(loader()->memoryCache().totalCost(), 0u);
}

}  // namespace
