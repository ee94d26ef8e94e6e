// The cost of one API round on the client's side, per call: building and signing a
// 30-parameter request, and turning a 30-video answer into records; against a plain
// RapidJSON DOM parse of the same answer, measured in the same run, in alternating rounds.

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "app/services/RequestSigner.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

namespace {
using platform::Dictionary;
using platform::Value;

std::string answerWith30Videos() {
    platform::Array items;
    for (int i = 0; i < 30; ++i) {
        items.push_back(Dictionary{
            {"flvid", std::to_string(100000 + i)},
            {"title", platform::format("第%d集 城市夜跑", i)},
            {"web_url", platform::format("http://www.example.com/u%d/v_MTAw%d.html", i % 100, i)},
            {"img", "http://img.example.com/a.jpg"},
            {"mimg", "http://img.example.com/a_m.jpg"},
            {"bimg", "http://img.example.com/a_b.jpg"},
            {"update_info", "更新至20130502期"},
            {"comment", i * 7},
            {"times", std::to_string(i * 1000)},
            {"votes", Value::null()},
            {"opera_id", "88"},
            {"m_copyright", "y"},
            {"vtype", "0"},
            {"totaltime", 125 + i},
            {"introduce", "一段介绍文字，讲述了这个视频的内容。"},
            {"tags", "跑步,城市"},
            {"user_id", "u1"},
            {"nickname", "跑者"},
            {"video_status", 42},
            {"sub_type", "0"},
        });
    }
    return platform::json::write(
        Value(Dictionary{{"error", Dictionary{{"code", 0}, {"msg", ""}}}, {"num", 300}, {"data", std::move(items)}}));
}

Dictionary parameters30() {
    Dictionary params{{"type", "get_channel_videos"}, {"product_type", "Davuroviz_ovivuv"}};
    for (int i = 0; params.size() < 30; ++i)
        params.set(platform::format("key%02d", i), platform::format("value-%d", i));
    return params;
}

using Clock = std::chrono::steady_clock;

template <typename Body>
double nanosecondsPerRound(Body body, int calls) {
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i) body();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / calls;
}

template <typename Body>
double nanosecondsPerCall(Body body) {
    double best = 1e300;
    for (int round = 0; round < 7; ++round) best = std::min(best, nanosecondsPerRound(body, 2000));
    return best;
}

// Ours and the baseline in alternating rounds, the best round of each: a machine shared with
// others slows whole stretches of time, and alternating puts both sides in the same ones.
template <typename Ours, typename Baseline>
std::pair<double, double> bestOfAlternatingRounds(Ours ours, Baseline baseline) {
    std::pair<double, double> best{1e300, 1e300};
    for (int round = 0; round < 15; ++round) {
        best.first = std::min(best.first, nanosecondsPerRound(ours, 1000));
        best.second = std::min(best.second, nanosecondsPerRound(baseline, 1000));
    }
    return best;
}

volatile std::size_t sink;  // keeps the work from being optimised away

}  // namespace

int main() {
    const std::string answer = answerWith30Videos();
    const Dictionary params = parameters30();
    const std::string salt = "bench-salt1";

    const auto [ours, baseline] = bestOfAlternatingRounds(
        [&] {
            const std::string json = tavo::Tools::urlEncode(tavo::RequestSigner::signedJson(params, salt));
            const auto parsed = platform::json::parse(answer);
            const auto videos = tavo::Video::videosWithDictionary((*parsed)["data"]);
            sink = json.size() + videos->size();
        },
        [&] {
            rapidjson::Document document;
            document.Parse(answer.data(), answer.size());
            sink = document["data"].Size();
        });
    const double signing = nanosecondsPerCall(
        [&] { sink = tavo::Tools::urlEncode(tavo::RequestSigner::signedJson(params, salt)).size(); });
    const double parsing = nanosecondsPerCall([&] { sink = platform::json::parse(answer)->count(); });
    const Value values = *platform::json::parse(answer);
    const double records =
        nanosecondsPerCall([&] { sink = tavo::Video::videosWithDictionary(values["data"])->size(); });
    // Our reader refuses what is not UTF-8 and reads reals correctly rounded; the DOM parse
    // above does neither. The same parse with both, for comparison (not the baseline).
    const double strict = nanosecondsPerCall([&] {
        rapidjson::Document document;
        document.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag>(answer.data(),
                                                                                                   answer.size());
        sink = document["data"].Size();
    });
    std::printf("signing %.0f ns, parsing into values %.0f ns, records from values %.0f ns\n", signing, parsing,
                records);
    std::printf(
        "sign+records per call: %.0f ns, RapidJSON DOM parse: %.0f ns (answer %zu bytes); "
        "as strict as ours (UTF-8 checked, exact reals): %.0f ns\n",
        ours, baseline, answer.size(), strict);
    std::printf("request ours=%.0f baseline=%.0f ratio=%.3f unit=ns\n", ours, baseline, ours / baseline);
}
