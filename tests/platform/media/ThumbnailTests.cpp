#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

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

// A stream whose key frame is lost decodes none of the pictures that refer to it, and the
// next key frame may never come: the pictures tried for the first one are bounded (here
// small ones, each counted as 1280 x 720: 300 of them), and past that the file is no video.
TEST_F(ThumbnailTest, TheFirstPictureIsLookedForInABoundedPartOfTheStream) {
    const struct Case {
        int firstPicture;  // the packet it decodes from
        bool found;
    } cases[] = {{1, true}, {300, true}, {301, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstPicture);
        auto result = MovieThumbnail::firstFrame(inHome(lateFirstPictureFile(c.firstPicture)).string());
        ASSERT_EQ(result.ok(), c.found) << (result ? "" : result.error().message);
        if (c.found) {
            EXPECT_EQ(result->width, 64);
            continue;
        }
        EXPECT_EQ(result.error().code, MediaError::DecodeFailed);
        EXPECT_EQ(result.error().message, "no picture could be decoded from the first 300 pictures");
    }
}

// The kernel's count of this process's address space, in bytes: "VmSize" now, "VmPeak" its
// most since the process began.
std::int64_t addressSpace(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":")) return std::int64_t(std::stoll(line.substr(field.size() + 1))) * 1024;
    return -1;
}

// The movie with the entry count of its first `box` (a table of the sample index) replaced.
std::string withEntryCount(std::string movie, const std::string& box, std::uint32_t count) {
    const auto at = movie.find(box);
    if (at == std::string::npos) return {};
    for (int i = 0; i < 4; ++i) movie[at + 8 + std::size_t(i)] = char(count >> (24 - 8 * i));
    return movie;
}

// A table's count in an MP4 header is any number its bytes say. The reader sized the table
// by it before reading an entry, so a few bytes had it take 1.4 GB or more (which the
// sanitizers' allocator fills: seconds). Each file runs in a process of its own, whose peak
// address space tells the largest block it took.
TEST_F(ThumbnailTest, ATablesCountInTheHeaderCannotMakeTheReaderTakeGigabytes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr std::int64_t kMostTaken = std::int64_t(512) << 20;
    const Bytes clipBytes = readFile(clipFile());
    const std::string clip(clipBytes.begin(), clipBytes.end());
    const struct Case {
        const char* box;
        std::uint32_t count;  // entries of 4 and 8 bytes: 1.4 GB each
    } cases[] = {{"stss", 0x17000000}, {"stco", 0x0B000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const auto movie = paths::documents() / (std::string(c.box) + ".mp4");
        std::filesystem::create_directories(movie.parent_path());
        const std::string bytes = withEntryCount(clip, c.box, c.count);
        ASSERT_FALSE(bytes.empty());
        std::ofstream(movie, std::ios::binary) << bytes;
        EXPECT_EXIT(
            {
                (void)MovieThumbnail::firstFrame(inHome(clipFile()).string());  // FFmpeg loaded and warmed
                const std::int64_t before = addressSpace("VmSize");
                const bool video = MovieThumbnail::firstFrame(movie.string()).ok();
                const std::int64_t taken = addressSpace("VmPeak") - before;
                std::fprintf(stderr, "the check took %lld MB at its peak\n", static_cast<long long>(taken >> 20));
                removeTestHome(home);
                std::_Exit(!video && before > 0 && taken < kMostTaken ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
}  // namespace platform::testing
