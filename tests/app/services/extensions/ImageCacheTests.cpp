/*
 * Checks the image cache tools: a memory map in front of a disk folder that is shared with the
 * platform's image loader and with a second cache used for thumbnails. Stores fill memory at once
 * and write files on a queue, so tests wait for the image queues before they look at the folder,
 * and empty the memory map when the answer has to come from disk. Look-ups through a delegate need
 * one step more: the queues are awaited first, then the main run loop is drained to deliver the
 * answers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/services/CacheTools.h"
#include "app/services/ImageCacheDelegate.h"
#include "app/services/ImageCacheTools.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/ImageDiskCache.h"
#include "tests/app/services/ServicesTestWorld.h"
#include "tests/support/RealTimeWait.h"

namespace tavo {
namespace {
using platform::Color;
using platform::FileSystem;
using platform::Image;

// 1 GiB, far above the low-memory limit of 12 MB, so stores leave the memory map alone unless a
// test lowers the figure itself.
constexpr std::uint64_t kPlentyOfMemory = 1ull << 30;

class ImageCacheTest : public testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        platform::Device::current()->setFreeMemory(kPlentyOfMemory);
        cache_ = CacheTools::sharedCacheTools();
    }
    void TearDown() override {
        // Both caches write on queues of their own accord, so their work must be finished before
        // the base class takes the test's world down.
        cache_->waitForImageQueues();
        ImageCacheTools::sharedImageCacheTools()->waitForImageQueues();
        ServicesTest::TearDown();
    }
    static std::shared_ptr<Image> picture(Color color) { return Image::filled({2, 2}, 2, color); }
    // The false flag keeps the look-up away from the disk. A disk read would put the image into
    // memory and make the check true by itself.
    bool inMemory(const std::string& key) { return cache_->imageFromKey(key, false) != nullptr; }

    std::shared_ptr<CacheTools> cache_;
};

// Keeps what the cache reports, in order of arrival. Only a found image sets lastImage and
// lastUserInfo; the user info of a miss is dropped.
class RecordingDelegate : public ImageCacheDelegate {
public:
    void didFindImage(CacheTools&, const std::shared_ptr<Image>& image, const std::string& key,
                      const platform::Value& userInfo) override {
        found.push_back(key);
        lastImage = image;
        lastUserInfo = userInfo;
    }
    void didNotFindImageForKey(CacheTools&, const std::string& key, const platform::Value&) override {
        missing.push_back(key);
    }
    std::vector<std::string> found, missing;
    std::shared_ptr<Image> lastImage;
    platform::Value lastUserInfo;
};

TEST_F(ImageCacheTest, FolderAndFileNamingAreTheLoaders) {
    EXPECT_EQ(CacheTools::diskCachePath(), (platform::paths::caches() / "ImageCache").string());
    // The file name is the MD5 of the key in hex, so the slashes and colons of an address never
    // become part of the path.
    EXPECT_EQ(CacheTools::cachePathForKey("http://pic.example/a.jpg"),
              CacheTools::diskCachePath() + "/" + platform::md5Hex("http://pic.example/a.jpg"));
    EXPECT_TRUE(FileSystem::isDirectory(CacheTools::diskCachePath()));
}

TEST_F(ImageCacheTest, TheLoadersFilesAndOursAreOne) {
    // A loader object separate from the cache, opened on the same folder; the two meet only
    // through the files and their names.
    platform::ImageDiskCache loader(platform::ImageDiskCache::defaultFolder());
    EXPECT_EQ(loader.pathForKey("http://pic.example/a.jpg").string(),
              CacheTools::cachePathForKey("http://pic.example/a.jpg"));

    loader.storeData(picture(Color::rgb(1, 0, 0))->pngData(), "http://pic.example/fetched.png");
    cache_->storeImage(picture(Color::black()), "http://pic.example/ours.png");
    cache_->waitForImageQueues();
    // The loader was given this file, not the cache, so the test polls for it instead of counting
    // on the wait above to cover it.
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [] { return FileSystem::exists(CacheTools::cachePathForKey("http://pic.example/fetched.png")); },
        tavo::testing::kRealTimeFailSafe));
    EXPECT_TRUE(cache_->imageFromKey("http://pic.example/fetched.png"));

    bool cleared = false;
    // Clearing is asynchronous and answers through the callback, so the run loop has to turn until
    // the flag is set.
    loader.clear([&] { cleared = true; });
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return cleared; }, tavo::testing::kRealTimeFailSafe));
    EXPECT_FALSE(FileSystem::exists(CacheTools::cachePathForKey("http://pic.example/ours.png")))
        << "clearing the loader's cache clears what we stored";
}

// One writer for the folder: a clear through the loader's cache comes after our writes
// queued before it, whichever cache they went through.
TEST_F(ImageCacheTest, AClearThroughTheLoaderStopsOurLateWrites) {
    platform::ImageDiskCache loader(platform::ImageDiskCache::defaultFolder());
    auto thumbnails = ImageCacheTools::sharedImageCacheTools();
    // Large enough that encoding it takes a while on the write queue.
    cache_->storeImage(Image::filled({1500, 1500}, 1, Color::rgb(0, 1, 0)), "slow.jpg");
    thumbnails->storeImage(Image::filled({800, 800}, 1, Color::rgb(0, 0, 1)), "slow-thumbnail.mov");
    bool cleared = false;
    loader.clear([&] { cleared = true; });
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return cleared; }, tavo::testing::kRealTimeFailSafe));
    // The clear has answered by now. Waiting for both caches afterwards gives any write that
    // outlived it the time to land, so the missing files below mean something.
    cache_->waitForImageQueues();
    thumbnails->waitForImageQueues();
    EXPECT_FALSE(FileSystem::exists(CacheTools::cachePathForKey("slow.jpg")));
    EXPECT_FALSE(FileSystem::exists(CacheTools::cachePathForKey("slow-thumbnail.mov")));
    // With the map emptied, the image could come back only from a file or from a store still held
    // as pending.
    cache_->clearMemory();
    EXPECT_FALSE(cache_->imageFromKey("slow.jpg")) << "the cleared store is not pending any more";
}

TEST_F(ImageCacheTest, ALookUpWhoseDelegateIsGoneAnswersNobody) {
    cache_->storeImage(picture(Color::whiteColor()), "on-disk");
    cache_->waitForImageQueues();
    // An image still in memory would be answered at once, while the delegate is alive; emptying
    // the map sends the look-up to the disk.
    cache_->clearMemory();
    auto delegate = std::make_shared<RecordingDelegate>();
    std::weak_ptr<RecordingDelegate> watch = delegate;
    // One key is on disk and the other is not, so both the found and the not-found answer are
    // tried without a receiver.
    cache_->queryDiskCacheForKey("on-disk", delegate);
    cache_->queryDiskCacheForKey("nowhere", delegate);
    delegate.reset();
    EXPECT_TRUE(watch.expired()) << "the look-up does not keep a closed screen alive";
    cache_->waitForImageQueues();
    platform::RunLoop::main().drain();  // the answers find nobody, and nothing breaks
}

TEST_F(ImageCacheTest, StoredImageComesBackFromMemoryThenFromDisk) {
    const std::string key = "http://pic.example/red.jpg";
    cache_->storeImage(picture(Color::rgb(1, 0, 0)), key);
    EXPECT_TRUE(inMemory(key));
    cache_->waitForImageQueues();
    ASSERT_TRUE(FileSystem::exists(CacheTools::cachePathForKey(key)));

    cache_->clearMemory();
    EXPECT_FALSE(inMemory(key)) << "without the disk flag no file is read";
    auto back = cache_->imageFromKey(key);
    ASSERT_TRUE(back);
    // Compared with a tolerance, so an encoding that does not keep colours exactly still passes.
    EXPECT_NEAR(back->pixel(1, 1).red, 1.0, 0.02);
    EXPECT_NEAR(back->pixel(1, 1).green, 0.0, 0.02);

    // Once read, it answers from memory even with the file gone.
    ASSERT_TRUE(FileSystem::removeItem(CacheTools::cachePathForKey(key)));
    // Compares pointers: the very object read before comes back, not a second decoding.
    EXPECT_EQ(cache_->imageFromKey(key), back);
}

TEST_F(ImageCacheTest, GivenDataIsWhatTheFileHolds) {
    const platform::Bytes png = picture(Color::rgb(0, 0, 1))->pngData();
    // The bytes passed along with the image must reach the file unchanged rather than being
    // encoded again from the image.
    cache_->storeImage(picture(Color::rgb(0, 0, 1)), png, "blue", true);
    cache_->waitForImageQueues();
    EXPECT_EQ(FileSystem::readFile(CacheTools::cachePathForKey("blue")).valueOr({}), png);
}

TEST_F(ImageCacheTest, StoreWithoutDiskWritesNoFile) {
    cache_->storeImage(picture(Color::black()), "memory-only", false);
    cache_->waitForImageQueues();
    EXPECT_TRUE(inMemory("memory-only"));
    EXPECT_FALSE(FileSystem::exists(CacheTools::cachePathForKey("memory-only")));
}

TEST_F(ImageCacheTest, LowFreeMemoryEmptiesTheMapBeforeAdding) {
    cache_->storeWithProtocolParams({{"type", "get_channels"}}, {{"num", 1}});
    cache_->storeImage(picture(Color::black()), "first");
    cache_->storeImage(picture(Color::black()), "second");
    // Protocol answers and images share one map: one answer and two images make 3.
    EXPECT_EQ(cache_->getMemoryCount(), 3u);

    // One byte under the limit is enough to trigger the emptying.
    platform::Device::current()->setFreeMemory(CacheTools::kLowFreeMemoryBytes - 1);
    cache_->storeImage(picture(Color::black()), "third");
    // The map is emptied first and the new image added after, so "third" remains while the
    // protocol answer goes along with the older images.
    EXPECT_EQ(cache_->getMemoryCount(), 1u);
    EXPECT_TRUE(inMemory("third"));
    cache_->waitForImageQueues();
    EXPECT_FALSE(inMemory("first"));
    // This read also puts "first" back into memory, which the last check of the test depends on.
    EXPECT_TRUE(cache_->imageFromKey("first")) << "still on disk";

    platform::Device::current()->setFreeMemory(CacheTools::kLowFreeMemoryBytes);
    cache_->storeImage(picture(Color::black()), "fourth");
    EXPECT_TRUE(inMemory("first")) << "exactly 12 MB free keeps the map";
}

TEST_F(ImageCacheTest, NoImageIsLostBetweenStoreAndItsWrite) {
    // The memory map is emptied right after each store; the image must be found whether its
    // write has run yet or not.
    for (int i = 0; i < 20; ++i) {
        // A fresh key each round, so an earlier round's file can never answer for this one.
        const std::string key = "frame-" + std::to_string(i);
        cache_->storeImage(picture(Color::rgb(0, 1, 0)), key);
        cache_->clearMemory();
        EXPECT_TRUE(cache_->imageFromKey(key)) << key;
    }
}

TEST_F(ImageCacheTest, ScaleFollowsTheRetinaMarker) {
    struct Case {
        const char* key;
        double scale;
    } cases[] = {
        {"icon@2x.png", 2},   {"http://pic.example/p/banner@2x.jpg", 2},
        {"icon.png", 1},      {"@2x.png", 1},  // fewer than 8 characters
        {"icon@2x.abcde", 1}, {"a@2x.png", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(CacheTools::imageScaleForKey(c.key), c.scale) << c.key;

    // Stored at scale 1 with 4 pixels a side. Read back from disk, the scale comes from the key,
    // so the same 4 pixels make 2 points.
    cache_->storeImage(Image::filled({4, 4}, 1, Color::black()), "thumb@2x.png");
    cache_->waitForImageQueues();
    cache_->clearMemory();
    auto back = cache_->imageFromKey("thumb@2x.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->scale(), 2);
    EXPECT_EQ(back->size().width, 2);
}

// The folder holds what the loader fetched too: a picture far larger than the screen is
// read, either way, to the screen's pixels (640 × 1136), keeping its whole size in points.
TEST_F(ImageCacheTest, APictureOfTheFolderIsReadToNoMorePixelsThanTheScreens) {
    const std::string key = "http://pic.example/photo.png";
    platform::ImageDiskCache loader(platform::ImageDiskCache::defaultFolder());
    loader.storeData(Image::filled({2000, 1500}, 1, Color::rgb(0, 0, 1))->pngData(), key);
    loader.waitUntilWritten();
    auto now = cache_->imageFromKey(key);
    // Without this the second look-up would be answered from memory and the asynchronous reading
    // would go untested.
    cache_->clearMemory();
    auto delegate = std::make_shared<RecordingDelegate>();
    cache_->queryDiskCacheForKey(key, delegate);
    cache_->waitForImageQueues();
    platform::RunLoop::main().drain();
    for (const auto& image : {now, delegate->lastImage}) {
        ASSERT_TRUE(image);
        // The larger of the two ratios decides: 640 / 2000 is 0.32 and 1136 / 1500 is about 0.757.
        // The height becomes 1136 and the width 2000 × 0.757, rounded to 1515, so the picture
        // still covers the screen both ways.
        EXPECT_EQ(image->pixelWidth(), 1515);
        EXPECT_EQ(image->pixelHeight(), 1136);
        EXPECT_EQ(image->size().width, 2000);
    }
}

TEST_F(ImageCacheTest, AsynchronousLookUpAnswersOnTheMainThread) {
    auto delegate = std::make_shared<RecordingDelegate>();
    cache_->storeImage(picture(Color::whiteColor()), "on-disk");
    cache_->waitForImageQueues();
    cache_->clearMemory();

    cache_->queryDiskCacheForKey("on-disk", delegate, platform::Value("cell-3"));
    cache_->queryDiskCacheForKey("nowhere", delegate);
    EXPECT_TRUE(delegate->found.empty()) << "disk answers come later, on the main thread";
    // The order matters: the queue's work has to finish before its answers are waiting on the main
    // run loop. Draining first could find nothing to deliver.
    cache_->waitForImageQueues();
    platform::RunLoop::main().drain();
    EXPECT_EQ(delegate->found, std::vector<std::string>{"on-disk"});
    EXPECT_EQ(delegate->missing, std::vector<std::string>{"nowhere"});
    EXPECT_EQ(delegate->lastUserInfo, platform::Value("cell-3"));
    // A disk answer also fills the memory map, so the next query for this key needs no run loop.
    EXPECT_TRUE(inMemory("on-disk"));

    // In memory now: answered at once.
    cache_->queryDiskCacheForKey("on-disk", delegate);
    EXPECT_EQ(delegate->found.size(), 2u);
    // An empty key is reported missing within the call itself: the count goes from 1 to 2 with no
    // drain in between.
    cache_->queryDiskCacheForKey("", delegate);
    EXPECT_EQ(delegate->missing.size(), 2u);
}

TEST_F(ImageCacheTest, ThumbnailOfTheSecondCacheIsFoundByTheShared) {
    auto thumbnails = ImageCacheTools::sharedImageCacheTools();
    ASSERT_NE(thumbnails, cache_);
    thumbnails->storeImage(picture(Color::rgb(1, 1, 0)), "20261214-clip.mov");
    thumbnails->waitForImageQueues();
    EXPECT_TRUE(FileSystem::exists(CacheTools::cachePathForKey("20261214-clip.mov"))) << "written off the main thread";
    EXPECT_FALSE(thumbnails->imageFromKey("20261214-clip.mov", false)) << "its memory map is not touched";

    // The shared cache never stored this clip; it finds the file through the common folder and
    // keeps the image in its own map, as the removal of the file then shows.
    auto first = cache_->imageFromKey("20261214-clip.mov");
    ASSERT_TRUE(first);
    ASSERT_TRUE(FileSystem::removeItem(CacheTools::cachePathForKey("20261214-clip.mov")));
    EXPECT_EQ(cache_->imageFromKey("20261214-clip.mov"), first);
}

TEST_F(ImageCacheTest, RemovalAndClearingTheFolder) {
    cache_->storeImage(picture(Color::black()), "gone");
    cache_->storeImage(picture(Color::black()), "kept");
    // Comes right after the store, when the write may still be queued. The wait that follows lets
    // such a write run before the look-up.
    cache_->removeImageForKey("gone");
    cache_->waitForImageQueues();
    EXPECT_FALSE(cache_->imageFromKey("gone")) << "a late write does not bring it back";
    EXPECT_TRUE(FileSystem::exists(CacheTools::cachePathForKey("kept")));

    // With the flag false only the memory entry goes and the file stays.
    cache_->removeImageForKey("kept", false);
    EXPECT_FALSE(inMemory("kept"));
    EXPECT_TRUE(FileSystem::exists(CacheTools::cachePathForKey("kept")));

    const auto answerFolder = cache_->protocolCachePath();
    cache_->storeWithProtocolParams({{"type", "get_channels"}}, {{"num", 1}});
    cache_->clearDisk();
    EXPECT_TRUE(FileSystem::isDirectory(CacheTools::diskCachePath()));
    EXPECT_FALSE(FileSystem::exists(CacheTools::cachePathForKey("kept")));
    // The one file counted is the protocol answer stored just above; the file of "kept" is no
    // longer there to count.
    EXPECT_EQ(cache_->getDiskCount(), 1u) << "the answers' folder is untouched";
    EXPECT_TRUE(FileSystem::isDirectory(answerFolder));
}

}  // namespace
}  // namespace tavo
