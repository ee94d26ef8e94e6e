/*
 * Checks which answers and addresses the loader turns into pictures, how requesters of one address
 * share a download, and how prefetches give way to loads that someone waits for. A load goes
 * through the caches before it joins the downloader, so tests wait on requester counts, server
 * hits or transfers in flight before they cancel or compare. Slow answers stay held until
 * gate.release(). Where nothing may be delivered, the main run loop is drained first, so that a
 * stray answer would be counted.
 */
#include "tests/platform/services/imageloader/ImageLoaderTestSupport.h"

using namespace platform;
using tavo::testing::ImageLoaderTest;
using tavo::testing::shows;

namespace {

TEST_F(ImageLoaderTest, DecodesJpegAnswers) {
    auto answer = loadNow(http.url("/jpeg/5"));
    EXPECT_TRUE(shows(answer.image, 5));
    EXPECT_EQ(answer.image->pixelWidth(), 16);
}

TEST_F(ImageLoaderTest, AnswersThatAreNoWholePictureFailAndAreNotCached) {
    struct Case {
        const char* path;
        ImageLoadErrorCode code;
    };
    // A body that arrives but is no whole picture gives NotAnImage, even if it starts as one. A
    // transfer that breaks off gives Network, and a refusal by the server gives BadStatus.
    const Case cases[] = {
        {"/page.html", ImageLoadErrorCode::NotAnImage},
        {"/cut.jpg", ImageLoadErrorCode::NotAnImage},
        {"/dropped.png", ImageLoadErrorCode::Network},
        {"/missing.png", ImageLoadErrorCode::BadStatus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string url = http.url(c.path);
        for (int attempt = 1; attempt <= 2; ++attempt) {
            auto answer = loadNow(url);
            EXPECT_FALSE(answer.image);
            ASSERT_TRUE(answer.error);
            EXPECT_EQ(answer.error->domain, kImageLoaderErrorDomain);
            EXPECT_EQ(answer.error->code, std::int64_t(c.code)) << answer.error->message;
            EXPECT_EQ(answer.url, url);
            EXPECT_EQ(hits(c.path), attempt);  // nothing kept: the next load asks again
        }
        // A file left here would be found by the next load's disk lookup.
        EXPECT_FALSE(std::filesystem::exists(loader()->diskCache().pathForKey(url)));
    }
    EXPECT_EQ(loader()->memoryCache().count(), 0u);
    EXPECT_EQ(loader()->diskSize(), 0u);
}

TEST_F(ImageLoaderTest, OnlyHttpAndHttpsAddressesAreLoaded) {
    std::string localFile = (folder / "secret.png").string();
    // The file holds a real picture, so a refusal can only come from its address.
    ASSERT_TRUE(Image::filled({4, 4}, 1, Color::black())->writePng(localFile));
    for (std::string url : {"file://" + localFile, std::string("ftp://127.0.0.1/a.png"), std::string(""),
                            std::string("http://"), std::string("javascript:alert(1)"), localFile}) {
        SCOPED_TRACE(url);
        std::optional<ImageLoadResult> answer;
        // The id 0 means that the load was answered before the call returned, which leaves nothing
        // to cancel.
        EXPECT_EQ(loader()->loadImage(url, [&](const ImageLoadResult& r) { answer = r; }), 0u);
        ASSERT_TRUE(answer);  // at once
        EXPECT_FALSE(answer->image);
        EXPECT_EQ(answer->error->code, std::int64_t(ImageLoadErrorCode::UnsupportedUrl));
    }
    // Checked before the next line, which does start a download.
    EXPECT_EQ(loader()->downloader().downloadCount(), 0u);
    EXPECT_TRUE(shows(loadNow("HTTP" + png(1).substr(4)).image, 1));  // the scheme's case does not matter
}

TEST_F(ImageLoaderTest, RequestersOfOneAddressShareOneDownloadAndCancelAlone) {
    std::string url = slowPng(1);
    int successes = 0, failures = 0, cancelledHeard = 0;
    // Both callbacks raise the same counter, because a cancelled load may report neither success
    // nor failure.
    ImageLoadId cancelled = loader()->loadImage(
        url, [&](const auto&, ImageCacheType) { ++cancelledHeard; }, [&](const Error&) { ++cancelledHeard; });
    std::shared_ptr<Image> kept;
    loader()->loadImage(
        url,
        [&](const std::shared_ptr<Image>& image, ImageCacheType type) {
            ++successes;
            kept = image;
            EXPECT_EQ(type, ImageCacheType::None);
        },
        [&](const Error&) { ++failures; });
    // Each load reads the disk cache first: both must have joined before one of them goes.
    ASSERT_TRUE(waitFor([&] { return loader()->downloader().requesterCount() == 2 && hits("/slow/png/1") == 1; }));
    // Two requesters, but one download: the second joined the first.
    EXPECT_EQ(loader()->downloader().downloadCount(), 1u);
    loader()->cancel(cancelled);

    gate.release();
    ASSERT_TRUE(waitFor([&] { return successes == 1; }));
    EXPECT_TRUE(shows(kept, 1));
    EXPECT_EQ(failures, 0);
    RunLoop::main().drain();
    EXPECT_EQ(cancelledHeard, 0);
    EXPECT_EQ(hits("/slow/png/1"), 1);
}

TEST_F(ImageLoaderTest, CancellingEveryRequesterStopsTheDownloadAndDeliversNothing) {
    std::string url = slowPng(2);
    int heard = 0;
    ImageLoadId a = loader()->loadImage(url, [&](const ImageLoadResult&) { ++heard; });
    ImageLoadId b = loader()->loadImage(url, [&](const ImageLoadResult&) { ++heard; });
    ASSERT_TRUE(waitFor([&] { return loader()->downloader().requesterCount() == 2 && hits("/slow/png/2") == 1; }));
    // The first cancel must leave the download to the other requester; it is the second that stops
    // it.
    loader()->cancel(a);
    loader()->cancel(b);
    // Checked without running the loop: the last cancel removes the download and its queued
    // operation at once.
    EXPECT_EQ(loader()->downloader().downloadCount(), 0u);
    EXPECT_EQ(loader()->downloader().queue(ImageDownloader::Priority::Normal)->operationCount(), 0u);
    // If the transfer were still alive, its body could now arrive and show up in heard or in the
    // memory cache.
    gate.release();
    RunLoop::main().drain();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(loader()->memoryCache().count(), 0u);
}

TEST_F(ImageLoaderTest, PrefetchFillsTheCaches) {
    std::vector<std::string> urls = {png(1), png(2), png(3), http.url("/page.html")};
    std::optional<std::pair<std::size_t, std::size_t>> ended;
    loader()->prefetch(urls, [&](std::size_t finished, std::size_t failed) { ended = {finished, failed}; });
    ASSERT_TRUE(waitFor([&] { return ended.has_value(); }));
    // The three pictures finish and the HTML page fails. One failure does not stop the others or
    // hold back the final report.
    EXPECT_EQ(*ended, (std::pair<std::size_t, std::size_t>{3, 1}));
    for (int n = 1; n <= 3; ++n) {
        std::optional<ImageLoadResult> answer;
        loader()->loadImage(png(n), [&](const ImageLoadResult& r) { answer = r; });
        // There is no wait here, because a picture in memory is answered before loadImage returns.
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->cacheType, ImageCacheType::Memory);
        EXPECT_TRUE(shows(answer->image, n));
        EXPECT_EQ(hits("/png/" + std::to_string(n)), 1);
        // The disk write may end after the prefetch has reported, so the file is waited for.
        EXPECT_TRUE(waitForFile(loader()->diskCache().pathForKey(png(n))));
    }
}

TEST_F(ImageLoaderTest, PrefetchesWaitInTheirOwnLineAndYieldToALoadSomeoneWaitsFor) {
    const auto& prefetchQueue = loader()->downloader().queue(ImageDownloader::Priority::Low);
    const auto& loadQueue = loader()->downloader().queue(ImageDownloader::Priority::Normal);
    EXPECT_EQ(prefetchQueue->maxConcurrentOperationCount(), ImageDownloader::kMaxConcurrentPrefetches);
    std::vector<std::string> urls;
    for (int n = 1; n <= 5; ++n) urls.push_back(slowPng(n));
    bool prefetched = false;
    // The flag is set only if all five finished, so a failed prefetch would make the last wait
    // fail.
    loader()->prefetch(urls, [&](std::size_t finished, std::size_t) { prefetched = finished == 5; });
    // Five operations are queued but two are in flight, so the other three wait behind the limit.
    ASSERT_TRUE(waitFor([&] { return prefetchQueue->operationCount() == 5 && inFlight() == 2; }));
    EXPECT_EQ(prefetchQueue->runningCount(), 2);
    EXPECT_EQ(loadQueue->operationCount(), 0u);

    // The last one, still waiting behind the prefetches, is now wanted on screen.
    std::optional<ImageLoadResult> wanted;
    loader()->loadImage(urls[4], [&](const ImageLoadResult& r) { wanted = r; });
    // The third transfer is the wanted one: it starts although both prefetch places are still
    // taken.
    ASSERT_TRUE(waitFor([&] { return inFlight() == 3; }));
    // The operation moves between the queues and is not copied: 5 and 0 become 4 and 1.
    EXPECT_EQ(loadQueue->operationCount(), 1u);
    EXPECT_EQ(prefetchQueue->operationCount(), 4u);

    gate.release();
    ASSERT_TRUE(waitFor([&] { return prefetched && wanted.has_value(); }));
    EXPECT_TRUE(shows(wanted->image, 5));
    // The prefetch and the load were both served by this one request.
    EXPECT_EQ(hits("/slow/png/5"), 1);
}

TEST_F(ImageLoaderTest, CancelledPrefetchingEndsSilently) {
    bool ended = false;
    loader()->prefetch({slowPng(1), slowPng(2), slowPng(3)}, [&](std::size_t, std::size_t) { ended = true; });
    // Two transfers run and the third waits, so the cancel has to deal with both kinds.
    ASSERT_TRUE(waitFor([&] { return inFlight() == 2; }));
    loader()->cancelPrefetching();
    EXPECT_EQ(loader()->downloader().downloadCount(), 0u);
    gate.release();
    RunLoop::main().drain();
    EXPECT_FALSE(ended);
    // The waiting prefetch must not start when the cancelled ones free their places.
    EXPECT_EQ(hits("/slow/png/3"), 0);
}

}  // namespace
