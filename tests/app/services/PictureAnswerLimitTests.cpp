// Pictures from a server that sends more than a picture, through the loader the screens use
// and the stand-in's launch picture: an answer past the largest picture file fails (the view
// keeps its placeholder) and leaves nothing in the caches; a whole picture with blanks after
// it shows, and the disk cache keeps the picture alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "StandInPeer.h"
#include "platform/graphics/Image.h"
#include "platform/services/RemoteImageLoader.h"
#include "tests/support/UnboundedAnswers.h"

namespace tavo::testing {
namespace {

constexpr const char* kPicturePath = "/pic/start/launch.jpg";

class PictureAnswerLimitTest : public StandInServerTest {
protected:
    static std::shared_ptr<platform::RemoteImageLoader> loader() {
        return platform::RemoteImageLoader::sharedInstance();
    }
    std::string pictureUrl() const { return server_->baseUrl() + kPicturePath; }
    platform::ImageLoadResult loadNow() {
        std::optional<platform::ImageLoadResult> answer;
        loader()->loadImage(pictureUrl(), [&](const platform::ImageLoadResult& result) { answer = result; });
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return answer.has_value(); }, kRealTimeFailSafe));
        loader()->diskCache().waitUntilWritten();
        return answer.value_or(platform::ImageLoadResult{});
    }
    std::uintmax_t cachedBytes() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(loader()->diskCache().pathForKey(pictureUrl()), error);
        return error ? 0 : size;
    }
    // Forgets the picture, in memory and on disk.
    void forget() {
        loader()->clearMemory();
        loader()->clearDisk();
        loader()->diskCache().waitUntilWritten();
    }
};

// A gzip bomb and a body that goes on, past the largest picture.
TEST_F(PictureAnswerLimitTest, AnAnswerPastTheLargestPictureFailsAndIsNotCached) {
    for (const auto& [name, fault] : unboundedAnswers(16 * platform::Image::kMaxFileBytes)) {
        SCOPED_TRACE(name);
        server_->faults().setForPath(kPicturePath, fault.times(1));
        const auto answer = loadNow();
        EXPECT_FALSE(answer.image);
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->code, std::int64_t(platform::ImageLoadErrorCode::Network)) << answer.error->message;
        EXPECT_EQ(loader()->memoryCache().count(), 0u);
        EXPECT_EQ(loader()->diskSize(), 0u);
    }
    EXPECT_TRUE(loadNow().image);  // the same address, answered as it should be
}

// A whole picture with a megabyte of blanks after it (a bomb within the largest size, a
// chunked body that ends) shows; only the picture goes to disk.
TEST_F(PictureAnswerLimitTest, OnlyThePictureTheDecoderTookIsCached) {
    ASSERT_TRUE(loadNow().image);
    const std::uintmax_t picture = cachedBytes();
    ASSERT_GT(picture, 0u);
    for (const auto& [name, fault] : unboundedAnswers(1 << 20)) {
        SCOPED_TRACE(name);
        forget();
        server_->faults().setForPath(kPicturePath, fault.times(1));
        EXPECT_TRUE(loadNow().image);
        const auto asked = server_->requestLog().entriesForPath(kPicturePath);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().fault, server::Fault::name(fault.kind));
        EXPECT_EQ(cachedBytes(), picture);
    }
}

}  // namespace
}  // namespace tavo::testing
