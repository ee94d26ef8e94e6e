#include "platform/media/MovieThumbnail.h"
#include "tests/platform/media/MediaTestCase.h"

namespace platform::testing {
namespace {

class ThumbnailTest : public MediaTestCase {};

TEST_F(ThumbnailTest, FirstFrameIsUprightWithTheMovieSize) {
    struct Case {
        std::filesystem::path fixture;
        int width, height;
    };
    for (const Case& c : {Case{clipFile(), 320, 240}, Case{rotatedClipFile(), 240, 320}}) {
        auto result = MovieThumbnail::firstFrame(inHome(c.fixture).string());
        ASSERT_TRUE(result.ok()) << c.fixture;
        const auto& frame = result.value();
        EXPECT_EQ(frame.width, c.width) << c.fixture;
        EXPECT_EQ(frame.height, c.height) << c.fixture;
        EXPECT_EQ(frame.stride, c.width * 4);
        EXPECT_EQ(frame.presentationTime, 0);
        EXPECT_EQ(frame.pixels()[3], 255);  // opaque
    }
}

TEST_F(ThumbnailTest, RotationTurnsThePictureAsItsMatrixSays) {
    auto upright = MovieThumbnail::firstFrame(inHome(clipFile()).string()).value();
    auto turned = MovieThumbnail::firstFrame(inHome(rotatedClipFile()).string()).value();
    // The fixture's matrix turns a quarter counter-clockwise (ffmpeg shows it so too): the
    // stored picture's top-right corner becomes the top-left one.
    auto pixel = [](const VideoFrame& frame, int x, int y) {
        const std::uint8_t* p = frame.pixels() + y * frame.stride + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto expected = pixel(upright, upright.width - 9, 8);
    auto actual = pixel(turned, 8, 8);
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(actual[channel], expected[channel], 12) << channel;
}

TEST_F(ThumbnailTest, EncodesAsPngOrJpeg) {
    auto path = inHome(clipFile()).string();
    auto png = MovieThumbnail::firstFrameData(path, MovieThumbnail::Format::Png);
    ASSERT_TRUE(png.ok());
    const Bytes pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(pngSignature.begin(), pngSignature.end(), png->begin()));
    auto jpeg = MovieThumbnail::firstFrameData(path, MovieThumbnail::Format::Jpeg);
    ASSERT_TRUE(jpeg.ok());
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);
}

TEST_F(ThumbnailTest, RefusesFilesOutsideTheHomeAndUnreadableOnes) {
    auto outside = MovieThumbnail::firstFrame(clipFile().string());
    ASSERT_FALSE(outside.ok());
    EXPECT_EQ(outside.error().code, MediaError::NotAllowed);
    auto remote = MovieThumbnail::firstFrame("http://127.0.0.1:1/clip.mp4");
    ASSERT_FALSE(remote.ok());
    EXPECT_EQ(remote.error().code, MediaError::NotAllowed);
    auto missing = MovieThumbnail::firstFrame((paths::documents() / "none.mp4").string());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, MediaError::OpenFailed);
}

}  // namespace
}  // namespace platform::testing
