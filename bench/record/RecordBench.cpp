// Records 10 s at 30 frames a second from the synthetic camera, with its tone, through the
// recording road as the camera screen builds it, on the back camera held upright: the capture
// source's 640x480 frames (NV12 to RGB on the GPU, turned upright), the effect chain, and the
// movie writer (its drawing at its size, the read-back to BGRA, H.264 and AAC into a
// fragmented QuickTime movie). By default a long clip, the screen's first mode: a colour
// filter and the crop at no zoom, into a 480x640 movie. `scripts/bench record short`: a
// short clip, with the filter, the sticker blend and the crop to the square the screen shows
// on a 568-point screen, drawn into a 480x480 movie. The baseline is the ffmpeg command line
// encoding the very frames the writer got, and the same sound, with the same settings, in
// the same run. Both are held to two cores.
// Last line: record ours=<s> baseline=<s> ratio=<ours/baseline> unit=wall-s

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/recording/CaptureTexts.h"
#include "app/recording/VQMovieWriter.h"
#include "app/recording/VexoVideoCamera.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gl/CropFilter.h"
#include "platform/gl/Filter.h"
#include "platform/gl/PictureSource.h"
#include "platform/gl/PixelReader.h"
#include "platform/gl/TwoInputFilter.h"
#include "platform/media/SyntheticPattern.h"
#include "tests/platform/media/MediaFixtures.h"

using namespace platform;
using tavo::VexoVideoCamera;
using tavo::VQMovieWriter;
namespace fs = std::filesystem;

namespace {

constexpr int kCameraWidth = 640;  // the 640x480 preset the camera screen asks for
constexpr int kCameraHeight = 480;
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

// The sticker canvas of the upright frame: a round badge in the lower right of the short
// clip's square, transparent elsewhere.
std::vector<std::uint8_t> stickerPixels() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kCameraHeight) * kCameraWidth * 4, 0);
    for (int y = 0; y < kCameraWidth; ++y)
        for (int x = 0; x < kCameraHeight; ++x) {
            int dx = x - 380, dy = y - 460;
            if (dx * dx + dy * dy > 70 * 70) continue;
            auto* p = &rgba[(static_cast<std::size_t>(y) * kCameraHeight + x) * 4];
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

int main(int argc, char** argv) {
    const bool shortClip = argc > 1 && std::string(argv[1]) == "short";
    // The upright frame is 480x640; the short clip's square is what the screen's crop keeps of it.
    const GLSize movieSize = shortClip ? GLSize{480, 480} : GLSize{kCameraHeight, kCameraWidth};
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
    std::vector<CameraFrame> frames;
    for (int i = 0; i < kFrames; ++i) {
        CameraFrame frame;
        frame.width = kCameraWidth;
        frame.height = kCameraHeight;
        frame.format = CapturePixelFormat::FullRangeNV12;
        frame.matrix = CaptureMatrix::ITU_R_601_4;
        frame.presentationTime = static_cast<double>(i) / kRate;
        frame.duration = 1.0 / kRate;
        frame.planes = std::make_shared<const std::vector<std::uint8_t>>(
            SyntheticPattern::frame(kCameraWidth, kCameraHeight, i, true));
        frames.push_back(std::move(frame));
    }
    std::vector<AudioSamples> sound;
    for (int first = 0; first < kFrames * kSampleRate / kRate; first += kBuffer) {
        AudioSamples buffer;
        buffer.sampleRate = kSampleRate;
        buffer.presentationTime = static_cast<double>(first) / kSampleRate;
        buffer.samples =
            std::make_shared<const std::vector<std::int16_t>>(SyntheticPattern::tone(kSampleRate, 440, first, kBuffer));
        sound.push_back(std::move(buffer));
    }

    Config::shared().set("capture.camera", "synthetic");
    Config::shared().set("capture.microphone", "synthetic");
    Config::shared().set("capture.sampleRate", kSampleRate);
    auto camera = VexoVideoCamera::init();
    if (!camera) {
        std::fprintf(stderr, "no capture source\n");
        return 1;
    }
    camera->setOutputImageOrientation(VexoVideoCamera::kPortrait);
    auto filter = *Filter::make<Filter>(context, kWarmFilter);
    auto crop = *Filter::make<CropFilter>(context);
    auto reader = *Filter::make<PixelReader>(context, true);
    std::shared_ptr<PictureSource> sticker;
    camera->addTarget(filter);
    if (shortClip) {
        auto blend = *Filter::make<TwoInputFilter>(context, kStickerBlend);
        sticker = *PictureSource::make(context, {kCameraHeight, kCameraWidth}, stickerPixels());
        filter->addTarget(blend);
        sticker->addTarget(blend);
        blend->addTarget(crop);
        sticker->processImage();
        crop->setCropRegion({0.1244135f, 0.140845f, 0.751173f, 0.56338f});
    } else {
        filter->addTarget(crop);
    }
    // The reader draws at the movie's size as the writer does, so the baseline gets its frames.
    reader->forceProcessingAtSize(movieSize);
    crop->addTarget(reader);

    // Every frame is written (input that is not live): the writer sets the pace.
    auto writer = VQMovieWriter::initWithMovieURL(paths::documents() / "video.mp4",
                                                  {double(movieSize.width), double(movieSize.height)},
                                                  std::string(tavo::capture::kFileTypeQuickTimeMovie),
                                                  Dictionary{{std::string(tavo::capture::kEncodingLiveVideo), 0}});
    if (!writer->assetWriter()) {
        std::fprintf(stderr, "the writer could not start\n");
        return 1;
    }
    camera->setAudioEncodingTarget(writer);

    // One pass of the camera's ten seconds through the chain to whatever the crop feeds.
    auto runChain = [&](bool withSound) {
        std::size_t nextSound = 0;
        for (const auto& frame : frames) {
            while (withSound && nextSound < sound.size() && sound[nextSound].presentationTime <= frame.presentationTime)
                writer->processAudioBuffer(sound[nextSound++]);
            camera->processVideoSampleBuffer(frame);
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
    crop->removeTarget(reader);
    crop->addTarget(writer);

    double start = now(), processorStart = processorSeconds(RUSAGE_SELF);
    writer->startRecording();
    runChain(true);
    bool finished = false;
    std::optional<Error> failure;
    writer->finishRecordingWithCompletionHandler([&](std::optional<Error> error) {
        failure = error;
        finished = true;
    });
    RunLoop::main().runUntil([&] { return finished; }, 120);
    double ours = now() - start;
    double oursProcessor = processorSeconds(RUSAGE_SELF) - processorStart;
    if (!finished || failure) {
        std::fprintf(stderr, "the recording failed%s\n", failure ? (": " + failure->message).c_str() : "");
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
    auto baseline =
        platform::testing::runProcess({"ffmpeg",
                                       "-hide_banner",
                                       "-nostdin",
                                       "-loglevel",
                                       "error",
                                       "-y",
                                       "-f",
                                       "rawvideo",
                                       "-pix_fmt",
                                       "bgra",
                                       "-s",
                                       std::to_string(movieSize.width) + "x" + std::to_string(movieSize.height),
                                       "-r",
                                       "30",
                                       "-i",
                                       (home / "pictures.bgra").string(),
                                       "-f",
                                       "s16le",
                                       "-ar",
                                       "44100",
                                       "-ac",
                                       "1",
                                       "-i",
                                       (home / "sound.s16").string(),
                                       "-c:v",
                                       "libx264",
                                       "-preset",
                                       config.text("capture.writer.preset", "veryfast"),
                                       "-threads",
                                       std::to_string(kCores),
                                       "-b:v",
                                       "960k",
                                       "-g",
                                       "30",
                                       "-bf",
                                       "0",
                                       "-pix_fmt",
                                       "yuv420p",
                                       "-c:a",
                                       "aac",
                                       "-b:a",
                                       "64k",
                                       "-frag_duration",
                                       "1000000",
                                       "-movflags",
                                       "+empty_moov+default_base_moof",
                                       "-f",
                                       "mov",
                                       (home / "baseline.mp4").string()});
    double baselineSeconds = now() - baselineStart;
    double baselineProcessor = processorSeconds(RUSAGE_CHILDREN) - baselineProcessorStart;
    fs::remove_all(home);
    if (!baseline || baseline->exitCode != 0) {
        std::fprintf(stderr, "ffmpeg failed\n");
        return 1;
    }
    double content = static_cast<double>(kFrames) / kRate;
    std::printf(
        "%d frames, %.1f s of movie on %d cores: %.2fx real time (ffmpeg %.2fx); "
        "the GPU chain alone (and a raw copy) %.3f s\n",
        kFrames, content, kCores, content / ours, content / baselineSeconds, chainSeconds);
    // Said plainly, as it changes what the GPU side costs: the renderer and its thread count.
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("renderer %s, LP_NUM_THREADS=%s (its threads share the same %d cores)\n", context->renderer().c_str(),
                threads ? threads : "unset", kCores);
    // Which stages were drawn in the conversion's pass, where their shaders allow it.
    std::printf("%s clip, %dx%d: the filter%s and the crop, %d of them drawn in the conversion's pass\n",
                shortClip ? "short" : "long", movieSize.width, movieSize.height, shortClip ? ", the sticker blend" : "",
                camera->stagesFoldedIntoLastFrame());
    std::printf("processor time: ours %.3f s (the chain alone %.3f s), ffmpeg %.3f s, ratio %.3f\n", oursProcessor,
                chainProcessor, baselineProcessor, oursProcessor / baselineProcessor);
    std::printf("record ours=%.3f baseline=%.3f ratio=%.3f unit=wall-s\n", ours, baselineSeconds,
                ours / baselineSeconds);
    return 0;
}
