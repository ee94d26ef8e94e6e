// A process of its own, so that nothing has called into FFmpeg before the test does.

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "platform/media/FfmpegLibraries.h"

namespace {

TEST(FfmpegLibraries, LoadOnTheFirstCallIntoThem) {
    EXPECT_FALSE(platform::FfmpegLibraries::loaded());
    AVPacket* packet = av_packet_alloc();
    ASSERT_NE(packet, nullptr);
    EXPECT_TRUE(platform::FfmpegLibraries::loaded());
    av_packet_free(&packet);
    EXPECT_EQ(packet, nullptr);
}

}  // namespace
