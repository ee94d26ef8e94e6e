// JSON text → Value for one video-list answer, against a plain RapidJSON DOM parse of the
// same text with the same strictness, in the same run. Prints per-parse nanoseconds (the
// median of several batches, ours and the baseline interleaved).

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "VideoListAnswer.h"
#include "platform/foundation/Json.h"

namespace {

constexpr unsigned kFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag;

template <typename Parse>
double nanosecondsPerParse(int iterations, Parse parse) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) parse();
    std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / iterations;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const std::string text = videoListAnswer();
    std::size_t checksum = 0;
    auto ours = [&] {
        auto value = platform::json::parse(text);
        if (!value) std::abort();
        checksum += value->operator[]("data").count();
    };
    auto baseline = [&] {
        rapidjson::Document document;
        document.Parse<kFlags>(text.data(), text.size());
        if (document.HasParseError()) std::abort();
        checksum += document["data"].Size();
    };

    constexpr int kBatches = 15, kIterations = 200;
    nanosecondsPerParse(kIterations, ours);  // warm the caches and the allocator
    nanosecondsPerParse(kIterations, baseline);
    std::vector<double> oursTimes, baselineTimes;
    for (int batch = 0; batch < kBatches; ++batch) {
        oursTimes.push_back(nanosecondsPerParse(kIterations, ours));
        baselineTimes.push_back(nanosecondsPerParse(kIterations, baseline));
    }
    double oursNs = median(oursTimes), baselineNs = median(baselineTimes);
    std::printf("answer: %zu bytes, 30 videos of 48 fields (checksum %zu)\n", text.size(), checksum);
    std::printf("json ours=%.0f baseline=%.0f ratio=%.2f unit=ns\n", oursNs, baselineNs, oursNs / baselineNs);
    return 0;
}
