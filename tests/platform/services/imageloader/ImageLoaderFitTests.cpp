// Pictures decoded for the place they are drawn into: a view or a button gets the pixels of
// its bounds and not the file's, a picture decoded for a small place never stands in for a
// larger one, and answers for places of different sizes, in any order, leave the larger
// picture in memory.

#include "platform/foundation/DispatchQueue.h"
#include "platform/services/ButtonImageLoading.h"
#include "platform/services/ImageViewLoading.h"
#include "platform/ui/Screen.h"
#include "tests/platform/services/imageloader/ImageLoaderTestSupport.h"
#include "tests/support/Gate.h"
#include "tests/support/TransfersSettled.h"

using namespace platform;
using tavo::testing::ImageLoaderTest;
using tavo::testing::shows;

namespace {

std::string pixelsOf(const std::shared_ptr<Image>& image) {
    return image ? std::to_string(image->pixelWidth()) + " x " + std::to_string(image->pixelHeight()) : "none";
}

TEST(ImageMemoryCacheTest, APictureIsFoundOnlyForAPlaceItHasThePixelsForAndTheLargerIsKept) {
    const Bytes file = tavo::testing::bigPngOf(1);
    auto small = Image::decode(file, 1, {100, 0});
    auto large = Image::decode(file, 1, {400, 0});
    ASSERT_EQ(pixelsOf(small), "100 x 75");
    ASSERT_EQ(pixelsOf(large), "400 x 300");
    ImageMemoryCache cache;
    cache.setImage(small, "a");
    EXPECT_EQ(cache.imageForKey("a", {100, 0}), small);
    EXPECT_EQ(cache.imageForKey("a", {50, 50}), small);
    EXPECT_FALSE(cache.imageForKey("a", {101, 0}));
    EXPECT_FALSE(cache.imageForKey("a"));  // only the whole picture serves no place at all

    cache.setImage(large, "a");
    EXPECT_EQ(cache.imageForKey("a", {100, 0}), large);
    EXPECT_EQ(cache.totalCost(), ImageMemoryCache::costOf(*large));
    cache.setImage(small, "a");  // a late answer for the smaller place
    EXPECT_EQ(cache.imageForKey("a", {400, 0}), large);
    EXPECT_EQ(cache.totalCost(), ImageMemoryCache::costOf(*large));
}

using ImageLoaderFitTest = ImageLoaderTest;

// The file is 2000 × 1500 pixels; the screen 320 × 568 points at a scale of 2.
TEST_F(ImageLoaderFitTest, AViewOrAButtonGetsThePixelsOfItsBounds) {
    ASSERT_EQ(Screen::bounds().height(), 568);
    const struct Case {
        const char* name;
        Rect frame;
        ContentMode mode;
        const char* decoded;
    } cases[] = {
        {"a tile, filled", {0, 0, 50, 40}, ContentMode::ScaleAspectFill, "107 x 80"},
        {"a strip, stretched", {0, 0, 100, 10}, ContentMode::ScaleToFill, "200 x 150"},
        {"a frame, fitted", {0, 0, 100, 100}, ContentMode::ScaleAspectFit, "267 x 200"},
        {"centred at its own size: the screen's", {0, 0, 50, 40}, ContentMode::Center, "1515 x 1136"},
        {"not laid out yet: the screen's", {}, ContentMode::ScaleAspectFill, "1515 x 1136"},
    };
    int n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = make<ImageView>(c.frame);
        view->setContentMode(c.mode);
        std::optional<ImageLoadResult> answer;
        ImageViewLoading::setImageWithURL(view, bigPng(n), placeholder, [&](const ImageLoadResult& r) { answer = r; });
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        EXPECT_EQ(pixelsOf(view->image()), c.decoded);
        EXPECT_TRUE(shows(view->image(), n));
        // Laid out as the whole picture would be.
        EXPECT_EQ(view->image()->size().width, 2000);
        EXPECT_EQ(view->image()->size().height, 1500);
        ++n;
    }
    auto banner = make<Button>(Rect{0, 0, 160, 75});
    std::optional<ImageLoadResult> answer;
    ButtonImageLoading::setBackgroundImageWithURL(banner, bigPng(n), ControlStateNormal, placeholder,
                                                  [&](const ImageLoadResult& r) { answer = r; });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(pixelsOf(banner->backgroundImageForState(ControlStateNormal)), "320 x 240");
    // A load for no place of its own (the launch picture) gets the screen's pixels.
    EXPECT_EQ(pixelsOf(loadNow(bigPng(n + 1)).image), "1515 x 1136");
}

TEST_F(ImageLoaderFitTest, APictureDecodedForASmallPlaceIsNotGivenToALargerOne) {
    auto tile = make<ImageView>(Rect{0, 0, 50, 40});
    tile->setContentMode(ContentMode::ScaleAspectFill);
    std::optional<ImageLoadResult> first;
    ImageViewLoading::setImageWithURL(tile, bigPng(1), placeholder, [&](const ImageLoadResult& r) { first = r; });
    ASSERT_TRUE(waitFor([&] { return first.has_value(); }));
    ASSERT_EQ(pixelsOf(tile->image()), "107 x 80");
    loader()->diskCache().waitUntilWritten();

    auto banner = make<ImageView>(Rect{0, 0, 320, 150});
    banner->setContentMode(ContentMode::ScaleAspectFill);
    std::optional<ImageLoadResult> second;
    ImageViewLoading::setImageWithURL(banner, bigPng(1), placeholder, [&](const ImageLoadResult& r) { second = r; });
    ASSERT_TRUE(waitFor([&] { return second.has_value(); }));
    EXPECT_EQ(second->cacheType, ImageCacheType::Disk);  // decoded again, for its own place
    EXPECT_EQ(pixelsOf(banner->image()), "640 x 480");
    EXPECT_EQ(pixelsOf(tile->image()), "107 x 80");
    EXPECT_EQ(hits("/big/png/1"), 1);

    // From then on the larger picture serves both places from memory.
    auto otherTile = make<ImageView>(Rect{0, 0, 50, 40});
    otherTile->setContentMode(ContentMode::ScaleAspectFill);
    std::optional<ImageLoadResult> third;
    ImageViewLoading::setImageWithURL(otherTile, bigPng(1), placeholder, [&](const ImageLoadResult& r) { third = r; });
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->cacheType, ImageCacheType::Memory);
    EXPECT_EQ(otherTile->image(), banner->image());
}

// The larger place asks first and its answer comes first; the smaller place's answer, later,
// lands in its own view and leaves the larger picture in memory.
TEST_F(ImageLoaderFitTest, AnswersForPlacesOfTwoSizesLandInTheirViewsAndTheLargerStaysInMemory) {
    auto file = tavo::testing::bigPngOf(1);
    loader()->diskCache().storeData(file, bigPng(1));
    loader()->diskCache().waitUntilWritten();

    auto banner = make<ImageView>(Rect{0, 0, 320, 150});
    auto tile = make<ImageView>(Rect{0, 0, 50, 40});
    std::vector<std::string> order;
    ImageViewLoading::setImageWithURL(banner, bigPng(1), placeholder,
                                      [&](const ImageLoadResult&) { order.push_back("banner"); });
    ImageViewLoading::setImageWithURL(tile, bigPng(1), placeholder,
                                      [&](const ImageLoadResult&) { order.push_back("tile"); });
    ASSERT_TRUE(waitFor([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"banner", "tile"}));
    EXPECT_EQ(pixelsOf(banner->image()), "640 x 480");
    EXPECT_EQ(pixelsOf(tile->image()), "107 x 80");
    EXPECT_EQ(loader()->memoryCache().imageForKey(bigPng(1), {640, 300}), banner->image());
    EXPECT_EQ(hits("/big/png/1"), 0);
}

// Places of two sizes waiting for one download share it; each gets a picture with the
// pixels it needs.
TEST_F(ImageLoaderFitTest, PlacesOfTwoSizesShareOneDownload) {
    auto tile = make<ImageView>(Rect{0, 0, 50, 40});
    auto banner = make<ImageView>(Rect{0, 0, 320, 150});
    int answers = 0;
    ImageViewLoading::setImageWithURL(tile, slowBigPng(1), placeholder, [&](const ImageLoadResult&) { ++answers; });
    ImageViewLoading::setImageWithURL(banner, slowBigPng(1), placeholder, [&](const ImageLoadResult&) { ++answers; });
    ASSERT_TRUE(waitFor([&] { return loader()->downloader().requesterCount() == 2 && hits("/slow/big/png/1") == 1; }));
    gate.release();
    ASSERT_TRUE(waitFor([&] { return answers == 2; }));
    EXPECT_EQ(pixelsOf(banner->image()), "640 x 480");
    EXPECT_TRUE(tile->image()->serves(pictureFitForPlace({50, 40})));
    EXPECT_EQ(hits("/slow/big/png/1"), 1);
}

// A requester that joins a download whose body is already decoding, for a larger place
// than the decoding is for, gets a decoding of its own from the same bytes.
TEST_F(ImageLoaderFitTest, ARequesterForALargerPlaceJoiningWhileTheBodyDecodesGetsItsOwnDecoding) {
    auto& downloader = loader()->downloader();
    std::shared_ptr<Image> small, large;
    const ImageLoadId first = downloader.download(
        bigPng(1), ImageDownloader::Priority::Normal, {100, 0},
        [&](const std::shared_ptr<Image>& image) { small = image; }, [](const Error&) {});
    // The answer has been taken (no transfer under way) and its decoding has not come back.
    ASSERT_TRUE(waitFor(
        [&] { return hits("/big/png/1") == 1 && downloader.downloadCount() == 1 && !downloader.isUnderWay(first); }));
    ASSERT_FALSE(small);
    downloader.download(
        bigPng(1), ImageDownloader::Priority::Normal, {640, 0},
        [&](const std::shared_ptr<Image>& image) { large = image; }, [](const Error&) {});
    ASSERT_TRUE(waitFor([&] { return small && large; }));
    EXPECT_EQ(pixelsOf(small), "100 x 75");
    EXPECT_EQ(pixelsOf(large), "640 x 480");
    EXPECT_EQ(hits("/big/png/1"), 1);
    EXPECT_EQ(downloader.downloadCount(), 0u);
}

// Decodings on the global queue wait behind tasks that hold every one of its workers (and
// more, so some wait too) until the test lets them go, at the latest when it ends.
class HeldDecodings {
public:
    HeldDecodings() {
        for (int i = 0; i < kHolds; ++i) DispatchQueue::global().async([gate = gate_] { gate->hold(); });
    }
    ~HeldDecodings() { letGo(); }
    void letGo() { gate_->release(); }

private:
    static constexpr int kHolds = 16;  // more than the global queue has workers
    std::shared_ptr<tavo::testing::Gate> gate_ = std::make_shared<tavo::testing::Gate>();
};

// A banner that joins a tile's download while its body decodes gets a decoding of its own;
// that larger picture is the one kept in memory, so the next banner finds it there instead
// of decoding the file again.
TEST_F(ImageLoaderFitTest, ThePictureDecodedAgainForALargerPlaceJoiningADownloadIsKeptInMemory) {
    HeldDecodings held;
    auto tile = make<ImageView>(Rect{0, 0, 50, 40});
    tile->setContentMode(ContentMode::ScaleAspectFill);
    std::optional<ImageLoadResult> small;
    ImageViewLoading::setImageWithURL(tile, bigPng(1), placeholder, [&](const ImageLoadResult& r) { small = r; });
    ASSERT_TRUE(waitFor([&] { return hits("/big/png/1") == 1; }));
    ASSERT_TRUE(tavo::testing::settleTransfers());  // the body is taken; its decoding waits
    ASSERT_FALSE(small.has_value());

    auto banner = make<ImageView>(Rect{0, 0, 320, 150});
    banner->setContentMode(ContentMode::ScaleAspectFill);
    std::optional<ImageLoadResult> large;
    ImageViewLoading::setImageWithURL(banner, bigPng(1), placeholder, [&](const ImageLoadResult& r) { large = r; });
    ASSERT_TRUE(waitFor([&] { return loader()->downloader().requesterCount() == 2; }));
    held.letGo();
    ASSERT_TRUE(waitFor([&] { return small.has_value() && large.has_value(); }));
    EXPECT_EQ(pixelsOf(tile->image()), "107 x 80");
    EXPECT_EQ(pixelsOf(banner->image()), "640 x 480");
    EXPECT_EQ(hits("/big/png/1"), 1);
    EXPECT_EQ(loader()->memoryCache().imageForKey(bigPng(1), pictureFitForPlace({320, 150})), banner->image());

    auto otherBanner = make<ImageView>(Rect{0, 0, 320, 150});
    otherBanner->setContentMode(ContentMode::ScaleAspectFill);
    std::optional<ImageLoadResult> again;
    ImageViewLoading::setImageWithURL(otherBanner, bigPng(1), placeholder,
                                      [&](const ImageLoadResult& r) { again = r; });
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->cacheType, ImageCacheType::Memory);
}

}  // namespace
