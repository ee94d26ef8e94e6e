// Records 10 s of 480x480 at 30 frames a second from the synthetic camera, with its tone,
// through the whole recording road: NV12 to RGB on the GPU, one colour filter, the sticker
// blend, the read-back to BGRA and the movie writer (H.264 and AAC into a fragmented
// QuickTime movie). The baseline is the ffmpeg command line encoding the very frames the
// writer got, and the same sound, with the same settings, in the same run. Both are held to
// two cores. Last line: record ours=<s> baseline=<s> ratio=<ours/baseline> unit=wall-s

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/foundation/Config.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gl/Filter.h"
#include "platform/gl/PictureSource.h"
#include "platform/gl/PixelReader.h"
#include "platform/gl/TwoInputFilter.h"
#include "platform/gl/YuvFrameSource.h"
#include "platform/media/MovieWriter.h"
#include "platform/media/SyntheticPattern.h"
#include "tests/platform/media/MediaFixtures.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr int kSize = 480;
constexpr int kFrames = 300;
constexpr int kRate = 30;
constexpr int kSampleRate = 44100;
constexpr int kBuffer = 1024;
constexpr int kCores = 2;

const char* kWarmFilter = R"(
precision mediump float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main() {
    vec4 colour = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = vec4(colour.r * 1.08, colour.g * 1.02, colour.b * 0.9, colour.a);
}
)";

const char* kStickerBlend = R"(
precision mediump float;
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
void main() {
    vec4 base = texture2D(inputImageTexture, textureCoordinate);
    vec4 sticker = texture2D(inputImageTexture2, textureCoordinate2);
    gl_FragColor = vec4(mix(base.rgb, sticker.rgb, sticker.a), 1.0);
}
)";

// A round badge in the lower right corner, transparent elsewhere.
std::vector<std::uint8_t> stickerPixels() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize) * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int dx = x - 380, dy = y - 380;
            if (dx * dx + dy * dy > 70 * 70) continue;
            auto* p = &rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
            p[0] = 250, p[1] = 200, p[2] = 40, p[3] = 220;
        }
    return rgba;
}

void holdToCores(int cores) {
    cpu_set_t allowed, chosen;
    CPU_ZERO(&chosen);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &chosen), ++taken;
    sched_setaffinity(0, sizeof chosen, &chosen);  // ffmpeg inherits it
}

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Processor seconds of this process's threads, or of the children waited for: on a shared
// machine the wall clock swings with the neighbours' load, the work done much less.
double processorSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main() {
    holdToCores(kCores);
    ::setenv("LP_NUM_THREADS", std::to_string(kCores).c_str(), 0);  // the software renderer's threads, where it is used
    const fs::path home = fs::temp_directory_path() / ("tavo-bench-record-" + std::to_string(::getpid()));
    paths::setHome(home);
    Config::shared().set("capture.writer.threads", kCores);
    auto context = ProcessingContext::shared();
    if (!context) {
        std::fprintf(stderr, "no GL context\n");
        return 1;
    }

    // The camera's frames and the microphone's buffers, made before the clock starts.
    std::vector<std::vector<std::uint8_t>> frames;
    for (int i = 0; i < kFrames; ++i) frames.push_back(SyntheticPattern::frame(kSize, kSize, i, true));
    std::vector<AudioSamples> sound;
    for (int first = 0; first < kFrames * kSampleRate / kRate; first += kBuffer) {
        AudioSamples buffer;
        buffer.sampleRate = kSampleRate;
        buffer.presentationTime = static_cast<double>(first) / kSampleRate;
        buffer.samples =
            std::make_shared<const std::vector<std::int16_t>>(SyntheticPattern::tone(kSampleRate, 440, first, kBuffer));
        sound.push_back(std::move(buffer));
    }

    auto camera = *YuvFrameSource::make(context);
    auto filter = *Filter::make<Filter>(context, kWarmFilter);
    auto blend = *Filter::make<TwoInputFilter>(context, kStickerBlend);
    auto sticker = *PictureSource::make(context, {kSize, kSize}, stickerPixels());
    auto reader = *Filter::make<PixelReader>(context, true);
    camera->addTarget(filter);
    filter->addTarget(blend);
    sticker->addTarget(blend);
    blend->addTarget(reader);
    sticker->processImage();

    auto settings = MovieSettings::fromConfig(kSize, kSize);
    settings.live = false;  // every frame is written: the writer sets the pace
    auto made = MovieWriter::create(paths::documents() / "video.mp4", settings);
    if (!made) {
        std::fprintf(stderr, "the writer could not start: %s\n", made.error().message.c_str());
        return 1;
    }
    auto writer = made.value();
    writer->setHasAudioTrack(kSampleRate, 1);

    // One pass of the camera's ten seconds through the chain to whichever handler the reader has.
    auto runChain = [&](bool withSound) {
        std::size_t nextSound = 0;
        for (int i = 0; i < kFrames; ++i) {
            double time = static_cast<double>(i) / kRate;
            while (withSound && nextSound < sound.size() && sound[nextSound].presentationTime <= time)
                writer->processAudioBuffer(sound[nextSound++]);
            const auto* planes = frames[std::size_t(i)].data();
            NV12Frame nv12{{kSize, kSize}, planes, kSize, planes + kSize * kSize, kSize};
            (void)camera->processFrame(nv12, YuvRange::Full, YuvMatrix::BT601, time);
        }
    };

    // Untimed first pass: warms the chain up and keeps the frames for the baseline.
    double chainStart = now(), chainProcessorStart = processorSeconds(RUSAGE_SELF);
    {
        std::ofstream rawPictures(home / "pictures.bgra", std::ios::binary);
        reader->setFrameHandler([&](const std::vector<std::uint8_t>& pixels, GLSize, FrameTime) {
            rawPictures.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
        });
        runChain(false);
        reader->setFrameHandler(nullptr);
    }
    double chainSeconds = now() - chainStart;
    double chainProcessor = processorSeconds(RUSAGE_SELF) - chainProcessorStart;

    double start = now(), processorStart = processorSeconds(RUSAGE_SELF);
    writer->startRecording();
    // The writer holds the read-back buffer itself until it has encoded the frame.
    reader->setSharedFrameHandler([&](PixelReader::Pixels pixels, GLSize size, FrameTime time) {
        writer->appendVideoFrame(VideoFrame{size.width, size.height, size.width * 4, time, std::move(pixels)}, time);
    });
    runChain(true);
    bool finished = false;
    std::optional<Error> failure;
    writer->finishRecording([&](Result<void> outcome) {
        if (!outcome) failure = outcome.error();
        finished = true;
    });
    RunLoop::main().runUntil([&] { return finished; }, 120);
    double ours = now() - start;
    double oursProcessor = processorSeconds(RUSAGE_SELF) - processorStart;
    if (!finished || failure) {
        std::fprintf(stderr, "the recording failed\n");
        return 1;
    }
    {
        std::ofstream rawSound(home / "sound.s16", std::ios::binary);
        for (const auto& buffer : sound)
            rawSound.write(reinterpret_cast<const char*>(buffer.samples->data()),
                           std::streamsize(buffer.samples->size() * 2));
    }

    auto& config = Config::shared();
    double baselineStart = now(), baselineProcessorStart = processorSeconds(RUSAGE_CHILDREN);
    auto baseline = platform::testing::runProcess(
        {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra",
         "-s", "480x480", "-r", "30", "-i", (home / "pictures.bgra").string(), "-f", "s16le", "-ar", "44100", "-ac",
         "1", "-i", (home / "sound.s16").string(), "-c:v", "libx264", "-preset",
         config.text("capture.writer.preset", "veryfast"), "-threads", std::to_string(kCores), "-b:v", "960k", "-g",
         "30", "-bf", "0", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "64k", "-frag_duration", "1000000",
         "-movflags", "+empty_moov+default_base_moof", "-f", "mov", (home / "baseline.mp4").string()});
    double baselineSeconds = now() - baselineStart;
    double baselineProcessor = processorSeconds(RUSAGE_CHILDREN) - baselineProcessorStart;
    fs::remove_all(home);
    if (!baseline || baseline->exitCode != 0) {
        std::fprintf(stderr, "ffmpeg failed\n");
        return 1;
    }
    double content = static_cast<double>(kFrames) / kRate;
    std::printf("%d frames, %.1f s of movie on %d cores: %.2fx real time (ffmpeg %.2fx); "
                "the GPU chain alone (and a raw copy) %.3f s\n",
                kFrames, content, kCores, content / ours, content / baselineSeconds, chainSeconds);
    // Said plainly, as it changes what the GPU side costs: the renderer and its thread count.
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("renderer %s, LP_NUM_THREADS=%s (its threads share the same %d cores)\n", context->renderer().c_str(),
                threads ? threads : "unset", kCores);
    // The filter and the blend are drawn in the conversion's pass where their shaders allow it.
    std::printf("GPU passes per frame: %d (the filter and the blend: %d of them folded into the conversion)\n",
                3 - camera->stagesFoldedIntoLastFrame(), camera->stagesFoldedIntoLastFrame());
    std::printf("processor time: ours %.3f s (the chain alone %.3f s), ffmpeg %.3f s, ratio %.3f\n", oursProcessor,
                chainProcessor, baselineProcessor, oursProcessor / baselineProcessor);
    std::printf("record ours=%.3f baseline=%.3f ratio=%.3f unit=wall-s\n", ours, baselineSeconds,
                ours / baselineSeconds);
    return 0;
}
