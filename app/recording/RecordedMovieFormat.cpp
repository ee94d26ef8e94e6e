/*
 * Builds the settings dictionaries for H.264 pictures and AAC sound, and reads such dictionaries
 * back into the typed values the platform's movie encoder takes. Both directions share the same
 * keys and constants, so what videoSettings and audioSettings write passes the checks in
 * movieSettings and audio, provided the size is even and positive and the rate is positive.
 * Nothing is kept between calls.
 */
#include "app/recording/RecordedMovieFormat.h"

#include <cmath>

#include "app/recording/CaptureTexts.h"
#include "platform/media/MediaError.h"

namespace tavo {

namespace {

platform::Error refused(std::string message) {
    return {platform::MediaError::kDomain, platform::MediaError::EncodeFailed, std::move(message)};
}

}  // namespace

// The cast drops fractions, so 480.9 becomes 480. The size is not checked here: 481 goes into the
// dictionary as it is and is refused in movieSettings.
platform::Dictionary RecordedMovieFormat::videoSettings(platform::Size size) {
    using namespace capture;
    return {{std::string(kVideoCodecKey), kVideoCodecH264},
            {std::string(kVideoWidthKey), static_cast<int>(size.width)},
            {std::string(kVideoHeightKey), static_cast<int>(size.height)},
            {std::string(kVideoCompressionPropertiesKey),
             platform::Dictionary{{std::string(kVideoAverageBitRateKey), kVideoAverageBitRate},
                                  {std::string(kVideoMaxKeyFrameIntervalKey), kMaxKeyFrameInterval}}}};
}

platform::Dictionary RecordedMovieFormat::audioSettings(double sampleRate) {
    using namespace capture;
    // The layout record: its tag first (little-endian), then bitmap and description count, all zero.
    platform::Bytes layout(kChannelLayoutBytes, 0);
    // Shifting puts the lowest byte first whatever the machine's own byte order; a tag of
    // 0x01020304 would be stored as 04 03 02 01.
    for (int byte = 0; byte < 4; ++byte) layout[byte] = static_cast<std::uint8_t>(kChannelLayoutTagMono >> (8 * byte));
    return {{std::string(kFormatIDKey), kAudioFormatMPEG4AAC},
            {std::string(kNumberOfChannelsKey), kAudioChannels},
            {std::string(kSampleRateKey), sampleRate},
            {std::string(kEncoderBitRateKey), kAudioBitRate},
            {std::string(kChannelLayoutKey), std::move(layout)}};
}

platform::Result<platform::MovieSettings> RecordedMovieFormat::movieSettings(const platform::Dictionary& video,
                                                                             bool live) {
    using namespace capture;
    if (video.get(kVideoCodecKey).stringValue() != kVideoCodecH264)
        return refused("only H.264 pictures can be written, not \"" + video.get(kVideoCodecKey).stringValue() + "\"");
    int width = video.get(kVideoWidthKey).intValue();
    int height = video.get(kVideoHeightKey).intValue();
    if (width <= 0 || height <= 0 || width % 2 || height % 2)
        return refused("the picture size must be even and not empty");
    // fromConfig supplies the starting values. The dictionary's bit rate and key frame interval
    // replace them only when they are numbers, so a dictionary without compression properties
    // keeps the configured ones.
    auto settings = platform::MovieSettings::fromConfig(width, height);
    settings.live = live;
    settings.fragmentInterval = kFragmentInterval;
    settings.audioBitRate = kAudioBitRate;
    const auto& compression = video.get(kVideoCompressionPropertiesKey);
    if (const auto& rate = compression[kVideoAverageBitRateKey]; rate.isNumber())
        settings.videoBitRate = static_cast<std::int64_t>(std::llround(rate.doubleValue()));
    if (const auto& interval = compression[kVideoMaxKeyFrameIntervalKey]; interval.isNumber())
        settings.maxKeyFrameInterval = interval.intValue();
    // Checked after rounding and merging, so a bit rate of 0.4, which rounds to 0, is refused too.
    if (settings.videoBitRate <= 0 || settings.maxKeyFrameInterval <= 0)
        return refused("the compression properties must be positive");
    return settings;
}

platform::Result<RecordedMovieFormat::Audio> RecordedMovieFormat::audio(const platform::Dictionary& settings) {
    using namespace capture;
    if (settings.get(kFormatIDKey).integerValue() != kAudioFormatMPEG4AAC)
        return refused("only AAC sound can be written");
    Audio audio;
    // Rounded to whole hertz: 44099.6 becomes 44100, while 0.3 becomes 0 and is refused below.
    audio.sampleRate = static_cast<int>(std::lround(settings.get(kSampleRateKey).doubleValue()));
    audio.channels = settings.get(kNumberOfChannelsKey).intValue();
    if (audio.sampleRate <= 0 || audio.channels <= 0) return refused("the sound's rate and channels must be positive");
    if (settings.get(kEncoderBitRateKey).integerValue() != kAudioBitRate)
        return refused("sound is written at 64,000 bit/s only");
    return audio;
}

}  // namespace tavo
