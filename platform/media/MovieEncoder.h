#pragma once
// The file side of the movie writer: H.264 (libx264) and AAC (FFmpeg's encoder) muxed into
// a QuickTime movie with movie fragments, over libavformat, libavcodec, swscale and
// swresample. Not thread-safe: the writer drives it from its own serial queue.
//
// The movie is written to a hidden part file next to the target (PartFile: locked while the
// encoder lives) and becomes the target only when it is complete and closed, so a reader
// never sees half a movie under the target's name, and a failure (a full disk, a folder that
// cannot be written) or a cancel leaves nothing behind; what a killed process left is taken
// away by PartFile::removeAbandoned. The first failure is kept: later calls do nothing and
// answer it.
//
// Times are seconds on the movie's timeline (0 is the first picture). Pictures must come
// with rising times; sound is laid end to end by its sample count, and re-anchored to its
// time (silence filled in, or the overlap cut) only when the two drift apart by more than
// half a buffer, so a cut-out pause leaves neither a gap nor a click.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/PartFile.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/media/CaptureSample.h"
#include "platform/media/MediaError.h"
#include "platform/media/VideoFrame.h"

namespace platform {

struct MovieSettings {
    int width = 480;
    int height = 480;
    int frameRate = 30;                   // the camera's, for the encoder's rate control
    std::int64_t videoBitRate = 960'000;  // average
    int maxKeyFrameInterval = 30;
    double fragmentInterval = 1.0;  // seconds
    // Live input drops what the writer cannot take at once; otherwise the caller waits.
    bool live = true;
    std::string encoderPreset = "veryfast";
    int encoderThreads = 0;  // 0: as many as the encoder likes
    // Sound: none when the sample rate is 0.
    int audioSampleRate = 0;
    int audioChannels = 1;
    std::int64_t audioBitRate = 64'000;
    // Sound stored as it comes, 16-bit PCM at its rate and channel count, instead of AAC mono.
    bool audioPassthrough = false;
    // How a player should turn the pictures (written as the track's matrix; identity writes
    // none) and the movie's metadata (key, value), written under their own keys.
    AffineTransform transform;
    std::vector<std::pair<std::string, std::string>> metadata;

    // The writer's settings with the encoder's from "capture.writer.preset" and "capture.writer.threads".
    static MovieSettings fromConfig(int width, int height);
};

class MovieEncoder {
public:
    // Creates the hidden file in the target's folder (failing when the folder cannot be written).
    static Result<std::unique_ptr<MovieEncoder>> create(std::filesystem::path target, MovieSettings settings);
    ~MovieEncoder();  // cancels when not finished
    MovieEncoder(const MovieEncoder&) = delete;
    MovieEncoder& operator=(const MovieEncoder&) = delete;

    // The sound's format, the pictures' transform and the metadata; before begin.
    void setAudioFormat(int sampleRate, int channels, bool passthrough = false);
    void setTransform(const AffineTransform& transform);
    void setMetadata(std::vector<std::pair<std::string, std::string>> metadata);
    // Opens the encoders and writes the movie's header; appends start it when not yet done.
    Result<void> begin();
    Result<void> appendVideo(const VideoFrame& bgra, double time);
    Result<void> appendVideo(const CameraFrame& nv12, double time);
    Result<void> appendAudio(const AudioSamples& sound, double time);
    // Drains the encoders, closes the file and moves it to the target. Given `pictureEnd` (a
    // movie time past the last picture's), the last picture lasts until then: the recording
    // ran that long, whatever pictures were dropped at its end.
    Result<void> finish(std::optional<double> pictureEnd = std::nullopt);
    // Closes and removes the hidden file.
    void cancel();

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& partialPath() const { return partial_; }
    // The first failure; every operation after it answers the same.
    const std::optional<Error>& failure() const { return failure_; }

private:
    struct Streams;
    MovieEncoder(std::filesystem::path target, std::filesystem::path partial, MovieSettings settings);

    // Keeps the first failure and answers it.
    Error fail(std::string message);
    Result<void> outcome() const;
    Result<void> encodeVideo(const std::uint8_t* const planes[], const int strides[], int format, int width, int height,
                             double time);
    Result<void> encodeAudioFrames(bool flush);
    // Converts `count` frames of 16-bit sound into the encoder's format and queues them.
    Result<void> queueSound(const std::int16_t* data, int count);
    Result<void> holdLastPicture(std::int64_t end);
    void trimSoundToPictures();
    std::int64_t pictureEndInSamples() const;
    Result<void> drain(int stream, bool flush);
    void close();

    std::filesystem::path target_;
    std::filesystem::path partial_;
    std::optional<PartFile> partLock_;  // held until the part file is renamed or removed
    MovieSettings settings_;
    std::unique_ptr<Streams> streams_;
    std::optional<Error> failure_;
    bool begun_ = false;
    bool closed_ = false;
};

}  // namespace platform
