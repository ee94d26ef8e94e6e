// One 480×480 camera frame through the recording chain's work: the NV12-to-RGB conversion
// (video range, BT.709), the heaviest filter of the camera's catalogue and the sticker blend
// (a premultiplied 480×480 sticker laid over the frame, alpha threshold 0.1), read back as
// RGBA. The heaviest filter is type 7, "shuicai": a per-channel erosion of radius 4, rows and
// then columns, 18 reads a pixel; on llvmpipe it takes more than twice the time of the next one
// (type 1, its three stages with a blur) and about ten times that of a colour pass. Ours runs the
// catalogue's own stages on the GPU pipeline (llvmpipe where there is no GPU); the baseline
// does the same maths in plain loops on the CPU. Both run in this process, interleaved, and the
// median frame time of each is reported, after lines that name the filter and tell how far the
// two frames differ.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/recording/effects/VQFilterConfig.h"
#include "app/recording/effects/VQOverlayBlendFilter.h"
#include "platform/gl/PictureSource.h"
#include "platform/gl/PixelReader.h"
#include "platform/gl/SourceOverBlendFilter.h"
#include "platform/gl/YuvFrameSource.h"

using namespace platform;

namespace {

constexpr int kSide = 480;
constexpr int kFilterType = 7;
constexpr const char* kFilterName = "shuicai";
constexpr int kErosionRadius = 4;
constexpr float kAlphaThreshold = tavo::VQOverlayBlendFilter::kAlphaThreshold;

struct Nv12 {
    std::vector<std::uint8_t> luma, chroma;
};

// A camera-like frame: smooth light, some detail, colour that changes slowly.
Nv12 cameraFrame() {
    Nv12 frame{std::vector<std::uint8_t>(kSide * kSide), std::vector<std::uint8_t>(kSide * kSide / 2)};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            frame.luma[y * kSide + x] =
                std::uint8_t(16 + (x + y) * 219 / (2 * kSide) + 10 * std::sin(x * 0.05) * std::cos(y * 0.07));
    for (int y = 0; y < kSide / 2; ++y)
        for (int x = 0; x < kSide / 2; ++x) {
            frame.chroma[(y * kSide / 2 + x) * 2] = std::uint8_t(128 + 60 * std::sin(x * 0.02));
            frame.chroma[(y * kSide / 2 + x) * 2 + 1] = std::uint8_t(128 + 60 * std::cos(y * 0.03));
        }
    return frame;
}

// A round premultiplied sticker with a soft edge, clear around it.
std::vector<std::uint8_t> stickerPicture() {
    std::vector<std::uint8_t> rgba(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            double d = std::hypot(x - 240.0, y - 200.0);
            double alpha = std::clamp((120.0 - d) / 20.0, 0.0, 1.0);
            std::uint8_t* p = &rgba[(y * kSide + x) * 4];
            p[0] = std::uint8_t(std::lround(255 * alpha));
            p[1] = std::uint8_t(std::lround(200 * alpha));
            p[2] = std::uint8_t(std::lround(40 * alpha));
            p[3] = std::uint8_t(std::lround(255 * alpha));
        }
    return rgba;
}

// The minimum of each channel over kErosionRadius pixels on either side along one axis,
// clamped at the edges (`step` 4 for rows, a row's bytes for columns).
void erode(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, bool alongRows) {
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            for (int c = 0; c < 4; ++c) {
                std::uint8_t least = 255;
                for (int k = -kErosionRadius; k <= kErosionRadius; ++k) {
                    int sx = alongRows ? std::clamp(x + k, 0, kSide - 1) : x;
                    int sy = alongRows ? y : std::clamp(y + k, 0, kSide - 1);
                    least = std::min(least, in[(std::size_t(sy) * kSide + sx) * 4 + c]);
                }
                out[(std::size_t(y) * kSide + x) * 4 + c] = least;
            }
}

// The same maths as the GPU chain, one pixel at a time; each stage keeps its result in
// [0, 1] as 8 bits, as the chain's framebuffers do.
struct CpuChain {
    std::vector<std::uint8_t> converted = std::vector<std::uint8_t>(kSide * kSide * 4);
    std::vector<std::uint8_t> rows = std::vector<std::uint8_t>(kSide * kSide * 4);
    std::vector<std::uint8_t> eroded = std::vector<std::uint8_t>(kSide * kSide * 4);

    void process(const Nv12& frame, const std::vector<std::uint8_t>& sticker, const YuvConversion& conversion,
                 std::vector<std::uint8_t>& out) {
        const auto& m = conversion.matrix;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                float luma = frame.luma[y * kSide + x] / 255.0f - conversion.lumaOffset;
                const std::uint8_t* uv = &frame.chroma[((y / 2) * (kSide / 2) + x / 2) * 2];
                float u = uv[0] / 255.0f - 128.0f / 255.0f, v = uv[1] / 255.0f - 128.0f / 255.0f;
                std::uint8_t* o = &converted[(y * kSide + x) * 4];
                for (int c = 0; c < 3; ++c)
                    o[c] =
                        std::uint8_t(std::clamp(m[c] * luma + m[3 + c] * u + m[6 + c] * v, 0.0f, 1.0f) * 255.0f + 0.5f);
                o[3] = 255;
            }
        erode(converted, rows, true);
        erode(rows, eroded, false);
        for (int i = 0; i < kSide * kSide; ++i) {
            const std::uint8_t* s = &sticker[i * 4];
            const std::uint8_t* e = &eroded[i * 4];
            std::uint8_t* o = &out[i * 4];
            float alpha = s[3] / 255.0f;
            bool blends = alpha > kAlphaThreshold;
            for (int c = 0; c < 3; ++c) {
                float blended = blends ? s[c] / 255.0f + (1 - alpha) * (e[c] / 255.0f) : e[c] / 255.0f;
                o[c] = std::uint8_t(std::clamp(blended, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
            o[3] = 255;  // an opaque frame under a premultiplied sticker stays opaque
        }
    }
};

template <typename F>
double medianMs(F&& frame, int frames) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        frame();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
    return times[times.size() / 2];
}

template <class T>
std::shared_ptr<T> made(Result<std::shared_ptr<T>> result) {
    if (!result) {
        std::fprintf(stderr, "filter: %s\n", result.error().description().c_str());
        std::exit(1);
    }
    return *result;
}

}  // namespace

int main() {
    // The catalogue builds its stages on the shared context; the rest of the chain joins them there.
    auto context = ProcessingContext::shared();
    if (!context) return 1;
    Nv12 frame = cameraFrame();
    auto stickerPixels = stickerPicture();

    // Ours: camera source → the catalogue's stages → blend (sticker on input 1) → read-back. The
    // sticker blend's program on a base that keeps the frame's size: at 480 × 480 the camera's
    // own blend would draw the canvas of a landscape recording.
    auto camera = made(YuvFrameSource::make(context));
    auto stages = tavo::VQFilterConfig::filterWithType(kFilterType);
    if (!stages) {
        std::fprintf(stderr, "filter: catalogue filter %d not built\n", kFilterType);
        return 1;
    }
    auto blend = made(Filter::make<SourceOverBlendFilter>(context, kAlphaThreshold));
    auto sticker = made(PictureSource::make(context, {kSide, kSide}, stickerPixels));
    auto reader = made(Filter::make<PixelReader>(context, false));
    camera->addTarget(stages->front().input);
    stages->back().output->addTarget(blend);
    sticker->addTarget(blend);
    blend->addTarget(reader);
    sticker->processImage();
    NV12Frame nv12{{kSide, kSide}, frame.luma.data(), kSide, frame.chroma.data(), kSide};
    double time = 0;
    auto ours = [&] {
        if (auto done = camera->processFrame(nv12, YuvRange::Video, YuvMatrix::BT709, time += 1.0 / 30); !done) {
            std::fprintf(stderr, "filter: %s\n", done.error().description().c_str());
            std::exit(1);
        }
    };

    // Baseline: the same maths on the CPU.
    auto conversion = yuvConversion(YuvRange::Video, YuvMatrix::BT709);
    std::vector<std::uint8_t> cpuPixels(kSide * kSide * 4);
    CpuChain cpu;
    auto baseline = [&] { cpu.process(frame, stickerPixels, conversion, cpuPixels); };

    for (int i = 0; i < 10; ++i) {
        ours();
        baseline();
    }
    auto gpuPixels = reader->lastPixels();
    int largest = 0;
    for (std::size_t i = 0; i < gpuPixels.size() && i < cpuPixels.size(); ++i)
        largest = std::max(largest, std::abs(int(gpuPixels[i]) - int(cpuPixels[i])));
    if (gpuPixels.size() != cpuPixels.size()) {
        std::fprintf(stderr, "filter: the GPU gave %zu bytes, the CPU %zu\n", gpuPixels.size(), cpuPixels.size());
        return 1;
    }
    std::printf("filter: catalogue filter %d \"%s\" (erosion of radius %d) and the sticker blend, %dx%d\n", kFilterType,
                kFilterName, kErosionRadius, kSide, kSide);
    // The conversion's rounding to 8 bits, which the erosion and the blend carry on.
    std::printf("filter: largest difference between the two frames %d of 255\n", largest);

    std::vector<double> oursMs, baseMs;
    for (int batch = 0; batch < 5; ++batch) {
        oursMs.push_back(medianMs(ours, 30));
        baseMs.push_back(medianMs(baseline, 30));
    }
    std::sort(oursMs.begin(), oursMs.end());
    std::sort(baseMs.begin(), baseMs.end());
    double o = oursMs[oursMs.size() / 2], b = baseMs[baseMs.size() / 2];
    std::printf("filter ours=%.3f baseline=%.3f ratio=%.3f unit=ms\n", o, b, o / b);
    return 0;
}
