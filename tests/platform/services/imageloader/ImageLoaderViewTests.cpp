/*
 * Checks what an image view shows while a remote picture loads, fails, is replaced or is
 * cancelled, against the fixture's loopback server. Each test gives a view an address, a
 * placeholder and a callback, then pumps with waitFor until the callback or a counter shows
 * progress. Slow addresses stay held until gate.release(), which lets a test rebind or cancel a
 * view while its load is still pending. Loader counters and per-path hits then show whether
 * requests were shared or dropped.
 */
#include "platform/services/ImageViewLoading.h"
#include "tests/platform/services/imageloader/ImageLoaderTestSupport.h"

using namespace platform;
using tavo::testing::ImageLoaderTest;
using tavo::testing::shows;

namespace {

using ImageViewLoadingTest = ImageLoaderTest;

TEST_F(ImageViewLoadingTest, ShowsThePlaceholderThenThePicture) {
    auto view = make<ImageView>(Rect{0, 0, 147, 96});
    std::vector<ImageLoadResult> answers;
    ImageViewLoading::setImageWithURL(view, png(1), placeholder,
                                      [&](const ImageLoadResult& r) { answers.push_back(r); });
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_EQ(ImageViewLoading::imageURL(*view), png(1));
    ASSERT_TRUE(waitFor([&] { return !answers.empty(); }));
    // shows() compares the corner pixel with colourFor(1), which is (60, 215, 120) out of 255,
    // within a tolerance of 0.03 because colours are compared as fractions.
    EXPECT_TRUE(shows(view->image(), 1));
    EXPECT_EQ(answers[0].cacheType, ImageCacheType::None);

    // Another view of the same address: straight from memory, no placeholder in between.
    auto other = make<ImageView>(Rect{0, 0, 147, 96});
    std::optional<ImageCacheType> from;
    ImageViewLoading::setImageWithURL(other, png(1), placeholder,
                                      [&](const ImageLoadResult& r) { from = r.cacheType; });
    // There is no waitFor before this check, so a memory hit has to call back before
    // setImageWithURL returns.
    EXPECT_EQ(from, ImageCacheType::Memory);
    EXPECT_EQ(other->image(), view->image());
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ImageViewLoadingTest, AFailedLoadKeepsThePlaceholder) {
    auto view = make<ImageView>();
    view->setImage(Image::filled({4, 4}, 1, Color::black()));  // what a reused cell showed before
    // The page arrives with status 200, so the error has to come from its content and not from the
    // HTTP status.
    for (std::string url : {http.url("/page.html"), std::string("")}) {
        std::optional<ImageLoadResult> answer;
        ImageViewLoading::setImageWithURL(view, url, placeholder, [&](const ImageLoadResult& r) { answer = r; });
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        EXPECT_TRUE(answer->error);
        EXPECT_EQ(view->image(), placeholder);
    }
}

TEST_F(ImageViewLoadingTest, ALateAnswerNeverLandsOnAViewGivenAnotherAddress) {
    auto reused = make<ImageView>();
    auto steady = make<ImageView>();
    int lateAnswers = 0, steadyAnswers = 0;
    std::optional<ImageLoadResult> newAnswer;
    ImageViewLoading::setImageWithURL(reused, slowPng(1), placeholder, [&](const ImageLoadResult&) { ++lateAnswers; });
    ImageViewLoading::setImageWithURL(steady, slowPng(1), placeholder,
                                      [&](const ImageLoadResult&) { ++steadyAnswers; });
    // Each load reads the disk cache first: both must have joined before one of them goes.
    ASSERT_TRUE(waitFor([&] { return loader()->downloader().requesterCount() == 2 && hits("/slow/png/1") == 1; }));

    // The first view is reused for another row before its picture came.
    ImageViewLoading::setImageWithURL(reused, png(2), placeholder, [&](const ImageLoadResult& r) { newAnswer = r; });
    // The new address is not gated, so it finishes while the old download is still held on the
    // server.
    ASSERT_TRUE(waitFor([&] { return newAnswer.has_value(); }));
    EXPECT_TRUE(shows(reused->image(), 2));

    gate.release();
    ASSERT_TRUE(waitFor([&] { return steadyAnswers == 1; }));
    // Runs whatever is still queued on the main loop, so a late answer for the reused view would
    // show up in the checks below.
    RunLoop::main().drain();
    EXPECT_TRUE(shows(steady->image(), 1));
    EXPECT_TRUE(shows(reused->image(), 2));
    EXPECT_EQ(lateAnswers, 0);
    EXPECT_EQ(hits("/slow/png/1"), 1);  // the two views shared one download
    EXPECT_EQ(ImageViewLoading::imageURL(*reused), png(2));
}

TEST_F(ImageViewLoadingTest, CancellingKeepsWhatTheViewShows) {
    auto view = make<ImageView>();
    int heard = 0;
    ImageViewLoading::setImageWithURL(view, slowPng(3), placeholder, [&](const ImageLoadResult&) { ++heard; });
    ImageViewLoading::cancelCurrentImageLoad(*view);
    EXPECT_EQ(view->image(), placeholder);
    gate.release();
    RunLoop::main().drain();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(loader()->downloader().downloadCount(), 0u);
}

TEST_F(ImageViewLoadingTest, AViewThatWentAwayTakesNothingAndIsForgotten) {
    std::optional<ImageLoadResult> answer;
    {
        auto view = make<ImageView>();
        ImageViewLoading::setImageWithURL(view, png(1), placeholder, [&](const ImageLoadResult& r) { answer = r; });
    }
    // The binding outlives the view and is dropped only once the load has ended, as the last check
    // shows.
    EXPECT_EQ(loader()->bindings().count(), 1u);
    // The callback must stay silent here, so the test waits on the memory cache to learn that the
    // load has finished.
    ASSERT_TRUE(waitFor([&] { return loader()->memoryCache().count() == 1; }));  // the picture came
    RunLoop::main().drain();
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(loader()->bindings().count(), 0u);
}

}  // namespace
