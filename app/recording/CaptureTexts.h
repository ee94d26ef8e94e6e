#pragma once
// The texts of the capture source, the recording base and the movie writer: the log lines
// they write and the keys of the writer's settings dictionaries, byte for byte.

#include <cstdint>
#include <string_view>

namespace tavo::capture {

// Log lines ("%@" and "%d" are filled in where the line has them).
inline constexpr std::string_view kLogArea = "capture";
inline constexpr std::string_view kCouldNotAddVideoOutput = "Couldn't add video output";
inline constexpr std::string_view kCouldNotAddAudioOutput = "Couldn't add audio output";
inline constexpr std::string_view kPlanarTextureError = "Error at CVOpenGLESTextureCacheCreateTextureFromImage %d";
inline constexpr std::string_view kAverageFrameTime = "Average frame time : %f ms";
inline constexpr std::string_view kCurrentFrameTime = "Current frame time : %f ms";
inline constexpr std::string_view kAccelerometerUnavailable = "The accelerometer is unavailable";
inline constexpr std::string_view kCoreMotionError = "CoreMotion Error : %@";
inline constexpr std::string_view kWriterError = "Error: %@";
inline constexpr std::string_view kProgramLinkLog = "Program link log: %@";
inline constexpr std::string_view kFragmentShaderCompileLog = "Fragment shader compile log: %@";
inline constexpr std::string_view kVertexShaderCompileLog = "Vertex shader compile log: %@";
inline constexpr std::string_view kVideoFrameDroppedBeforeRender = "1: Had to drop a video frame: %@";

// The writer's output settings: the live flag, and the video and audio settings as the
// writer builds them by default.
inline constexpr std::string_view kEncodingLiveVideo = "EncodingLiveVideo";
inline constexpr std::string_view kVideoCodecKey = "AVVideoCodecKey";
inline constexpr std::string_view kVideoCodecH264 = "avc1";
inline constexpr std::string_view kVideoWidthKey = "AVVideoWidthKey";
inline constexpr std::string_view kVideoHeightKey = "AVVideoHeightKey";
inline constexpr std::string_view kVideoCompressionPropertiesKey = "AVVideoCompressionPropertiesKey";
inline constexpr std::string_view kVideoAverageBitRateKey = "AVVideoAverageBitRateKey";
inline constexpr std::string_view kVideoMaxKeyFrameIntervalKey = "AVVideoMaxKeyFrameIntervalKey";
inline constexpr std::string_view kFormatIDKey = "AVFormatIDKey";
inline constexpr std::string_view kNumberOfChannelsKey = "AVNumberOfChannelsKey";
inline constexpr std::string_view kSampleRateKey = "AVSampleRateKey";
inline constexpr std::string_view kEncoderBitRateKey = "AVEncoderBitRateKey";
inline constexpr std::string_view kChannelLayoutKey = "AVChannelLayoutKey";
// The file type of the recorded movie.
inline constexpr std::string_view kFileTypeQuickTimeMovie = "AVFileTypeQuickTimeMovie";

// The AAC format code 'aac ' and the mono channel-layout tag.
inline constexpr std::int64_t kAudioFormatMPEG4AAC = 0x61616320;
inline constexpr std::uint32_t kChannelLayoutTagMono = 0x640001;

}  // namespace tavo::capture
