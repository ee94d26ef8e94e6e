#pragma once
// The recorded movie format: the settings dictionaries the movie writer is made with by
// default, and what the platform's writer takes from them. A QuickTime movie in 1.0-second
// fragments; H.264 at an average 960,000 bit/s with at most 30 frames between key frames,
// at the writer's size (480 × 480 for short clips, 480 × 640 or 640 × 480 for long ones);
// AAC, one channel, 64,000 bit/s at the audio hardware's rate, with a mono channel layout.
// Settings the writer cannot honour (another codec, an empty or odd size) are refused
// rather than written differently.

#include <cstdint>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/media/MovieEncoder.h"

namespace tavo {

struct RecordedMovieFormat {
    static constexpr double kVideoAverageBitRate = 960000.0;
    static constexpr int kMaxKeyFrameInterval = 30;
    static constexpr double kFragmentInterval = 1.0;
    static constexpr int kAudioChannels = 1;
    static constexpr std::int64_t kAudioBitRate = 64000;
    static constexpr std::size_t kChannelLayoutBytes = 32;

    // The sound as the microphone hands it over; it is always written at kAudioBitRate.
    struct Audio {
        int sampleRate = 0;
        int channels = 0;
    };

    // H.264 at the size truncated to integers, with its compression properties.
    static platform::Dictionary videoSettings(platform::Size size);
    // AAC, one channel, 64,000 bit/s at `sampleRate`, the mono channel layout.
    static platform::Dictionary audioSettings(double sampleRate);
    // The platform writer's settings for these video settings, the encoder's speed taken from
    // the configuration; `live` input drops what the writer cannot take at once.
    // The sound, when there is any, is AAC at kAudioBitRate (the platform writer's).
    static platform::Result<platform::MovieSettings> movieSettings(const platform::Dictionary& video, bool live);
    // What the audio settings ask for; an error for anything but AAC at a positive rate.
    static platform::Result<Audio> audio(const platform::Dictionary& settings);
};

}  // namespace tavo
