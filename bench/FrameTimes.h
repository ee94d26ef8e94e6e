#pragma once
// Side-by-side frame timing for the drawing benchmarks: both sides warm up (fonts, glyph
// caches, layouts), then run in interleaved batches so that machine noise hits both alike;
// each side's result is the median of its batch medians, in milliseconds.

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace bench {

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

// {ours, baseline} in milliseconds per frame.
template <typename Ours, typename Baseline>
std::pair<double, double> interleavedMedians(Ours&& ours, Baseline&& baseline, int warmUp = 20, int batches = 5,
                                             int framesPerBatch = 60) {
    for (int i = 0; i < warmUp; ++i) {
        ours();
        baseline();
    }
    std::vector<double> oursMs, baseMs;
    for (int batch = 0; batch < batches; ++batch) {
        oursMs.push_back(medianMs(ours, framesPerBatch));
        baseMs.push_back(medianMs(baseline, framesPerBatch));
    }
    std::sort(oursMs.begin(), oursMs.end());
    std::sort(baseMs.begin(), baseMs.end());
    return {oursMs[oursMs.size() / 2], baseMs[baseMs.size() / 2]};
}

}  // namespace bench
