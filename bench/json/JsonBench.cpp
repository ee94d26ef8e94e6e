// JSON text → Value against a plain RapidJSON DOM parse of the same text with the same
// strictness, in the same run, for three texts: one page of a video-list answer, a 1 MB
// answer of videos and an object of 100,000 keys. Prints per-parse nanoseconds (the median
// of several batches, ours and the baseline interleaved) for each; the last line is the
// text whose ratio is the worst.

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

struct Figures {
    const char* name;
    std::size_t bytes;
    double ours, baseline;
    double ratio() const { return ours / baseline; }
};

Figures measure(const char* name, const std::string& text, int iterations) {
    std::size_t checksum = 0;
    auto ours = [&] {
        auto value = platform::json::parse(text);
        if (!value) std::abort();
        checksum += value->count();
    };
    auto baseline = [&] {
        rapidjson::Document document;
        document.Parse<kFlags>(text.data(), text.size());
        if (document.HasParseError()) std::abort();
        checksum += document.IsObject() ? document.MemberCount() : 0;
    };
    constexpr int kBatches = 15;
    nanosecondsPerParse(iterations, ours);  // warm the caches and the allocator
    nanosecondsPerParse(iterations, baseline);
    std::vector<double> oursTimes, baselineTimes;
    for (int batch = 0; batch < kBatches; ++batch) {
        oursTimes.push_back(nanosecondsPerParse(iterations, ours));
        baselineTimes.push_back(nanosecondsPerParse(iterations, baseline));
    }
    if (checksum == 0) std::abort();
    return Figures{name, text.size(), median(oursTimes), median(baselineTimes)};
}

}  // namespace

int main() {
    const std::string page = videoListAnswer();
    const int videosPerMegabyte = static_cast<int>(30 * (1 << 20) / page.size()) + 1;
    const std::vector<Figures> figures = {
        measure("page of 30 videos", page, 200),
        measure("1 MB answer", videoListAnswer(videosPerMegabyte), 10),
        measure("100,000 keys", manyKeysObject(100'000), 10),
    };
    for (const Figures& f : figures)
        std::printf("%s: %zu bytes ours=%.0f baseline=%.0f ratio=%.2f unit=ns\n", f.name, f.bytes, f.ours, f.baseline,
                    f.ratio());
    const Figures& worst =
        *std::max_element(figures.begin(), figures.end(), [](auto& a, auto& b) { return a.ratio() < b.ratio(); });
    std::printf("json ours=%.0f baseline=%.0f ratio=%.2f unit=ns\n", worst.ours, worst.baseline, worst.ratio());
    return 0;
}
