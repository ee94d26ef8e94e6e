// Time to the first picture: from the engine's `play` to the first decoded picture handed
// to its video surface (play information from the stand-in server on loopback, the ad
// decision, the queue player opening the progressive file), against a bare FFmpeg
// open, decode and conversion to BGRA of the same address in the same run. Medians of alternating rounds; the
// platform's queue player alone on the same address is shown too, to tell the engine's
// share from the player's.
// With --detail, each round is printed too: the engine's time to its loading state (the
// play-information round and the ad decision) and to its first picture, the queue player's
// and the bare side's.
// Last line: firstframe ours=<ms> baseline=<ms> ratio=<ours/baseline> unit=ms

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/player/AVPlayerView.h"
#include "app/player/PlayListManager.h"
#include "app/player/VideoPlayer.h"
#include "app/player/VideoPlayerDelegate.h"
#include "app/services/StorageTools.h"
#include "app/services/Video.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/PlayerLayer.h"
#include "platform/media/QueuePlayer.h"
#include "platform/net/Reachability.h"
#include "server/Site.h"
#include "server/StandInServer.h"

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

namespace {

constexpr const char* kVideoId = "bench-1";
constexpr const char* kFilePath = "/media/m2/vga.mp4?vid=bench-1&t=bench";
// A round lasts a few milliseconds and this machine is shared: a median of many rounds holds
// still where one of fifteen moved by a tenth from run to run.
constexpr int kRounds = 41;

double millisecondsSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The first picture as the player hands it on: BGRA at the picture's own size. The scaling
// context and the pixels live across rounds, as the player's decoders keep theirs.
struct BareConversion {
    SwsContext* scaler = nullptr;
    std::vector<std::uint8_t> pixels;

    ~BareConversion() { sws_freeContext(scaler); }
    bool convert(const AVFrame* frame) {
        scaler =
            sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                 frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return false;
        pixels.resize(static_cast<std::size_t>(frame->width) * frame->height * 4);
        std::uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
        int strides[4] = {frame->width * 4, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        return true;
    }
};

// Open, read, decode until the first video picture and convert it; nothing else.
double bareFirstFrame(const std::string& url, BareConversion& conversion) {
    const auto start = Steady::now();
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, url.c_str(), nullptr, nullptr) < 0) return -1;
    double elapsed = -1;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* codec =
            stream >= 0 ? avcodec_find_decoder(format->streams[stream]->codecpar->codec_id) : nullptr;
        AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (decoder && avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar) >= 0 &&
            avcodec_open2(decoder, codec, nullptr) >= 0) {
            AVPacket* packet = av_packet_alloc();
            AVFrame* frame = av_frame_alloc();
            while (elapsed < 0 && av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) >= 0 &&
                    avcodec_receive_frame(decoder, frame) == 0 && conversion.convert(frame)) {
                    elapsed = millisecondsSince(start);
                }
                av_packet_unref(packet);
            }
            av_frame_free(&frame);
            av_packet_free(&packet);
        }
        avcodec_free_context(&decoder);
    }
    avformat_close_input(&format);
    return elapsed;
}

// The platform's queue player alone on the same address: what the engine adds on top of
// it is the play-information round and the ad decision.
double queuePlayerFirstFrame(const std::string& url) {
    // From before the item is made: a current item starts loading as the player is built.
    const auto start = Steady::now();
    auto item = platform::PlayerItem::playerItemWithURL(url);
    auto player = platform::QueuePlayer::queuePlayerWithItems({item});
    auto layer = platform::PlayerLayer::playerLayerWithPlayer(player);
    bool shown = false;
    layer->setFrameHandler([&] { shown = true; });
    player->play();
    platform::RunLoop::main().runUntil([&] { return shown; }, 10);
    const double elapsed = shown ? millisecondsSince(start) : -1;
    player->pause();
    return elapsed;
}

// When the engine entered its loading state: the play information is in and the ads are
// decided, the queue player starts.
struct LoadingClock : tavo::VideoPlayerDelegate {
    std::optional<Steady::time_point> loading;
    void onPlayerEnterLoadingState() override { loading = Steady::now(); }
};

struct EngineRound {
    double firstFrame = -1;
    double loading = -1;
};

// From `play` to the first picture on the engine's surface; -1 when none came, or when it
// was not a picture of `address` (an ad would make the two sides measure different work).
EngineRound engineFirstFrame(tavo::VideoPlayer& engine, LoadingClock& clock, const std::string& address) {
    bool shown = false;
    engine.view()->playerLayer()->setFrameHandler([&] { shown = true; });
    clock.loading.reset();
    const auto start = Steady::now();
    engine.play();
    platform::RunLoop::main().runUntil([&] { return shown; }, 10);
    const auto& player = engine.view()->playerLayer()->player();
    const bool ofAddress = player && player->currentItem() && player->currentItem()->url() == address;
    EngineRound round;
    round.firstFrame = shown && ofAddress ? millisecondsSince(start) : -1;
    if (clock.loading) round.loading = std::chrono::duration<double, std::milli>(*clock.loading - start).count();
    engine.view()->playerLayer()->setFrameHandler(nullptr);
    engine.stop();
    platform::RunLoop::main().runUntil([] { return false; }, 0.05);  // let the stopped player go
    return round;
}

}  // namespace

int main(int argc, char** argv) {
    const bool detail = argc > 1 && std::string_view(argv[1]) == "--detail";
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path home = fs::temp_directory_path() / ("tavo-bench-firstframe-" + std::to_string(::getpid()));
    platform::paths::setHome(home);
    platform::Reachability::setForcedStatus(2);
    server::StandInServer server(server::ServerOptions::forTests());
    if (!server.start()) {
        std::fprintf(stderr, "the stand-in server did not start\n");
        return 1;
    }
    platform::Config::shared().set("server", server.baseUrl());
    server.site().playInfo().setAnswer(
        kVideoId,
        platform::Dictionary{
            {"info", platform::Dictionary{
                         {"rfiles",
                          platform::Array{platform::Dictionary{
                              {"type", "vga"}, {"url", std::string("{base}") + kFilePath}, {"totaltime", "8000"}}}}}}});
    // No ads: the first picture is the video's, from the address the bare side opens. The
    // server's switch answer is stored for the next play, so it must say off as well.
    server.site().ads().setSwitch(false);
    tavo::StorageTools::saveValueWithKey("ad_switch", platform::Value("0"));
    auto engine = tavo::VideoPlayer::sharedInstance();
    auto clock = std::make_shared<LoadingClock>();
    engine->setDelegate(clock);
    auto video = tavo::Video::videoWithDictionary({{"flvid", kVideoId}});
    tavo::PlayListManager::sharedInstance()->initPlayListManagerWithStartVideo(video, -1, std::nullopt, 0, 0);

    const std::string address = server.baseUrl() + kFilePath;
    engineFirstFrame(*engine, *clock, address);  // warm-up: libraries, file cache, connections
    BareConversion conversion;
    bareFirstFrame(address, conversion);
    std::vector<double> ours;
    std::vector<double> queuePlayer;
    std::vector<double> baseline;
    for (int round = 0; round < kRounds; ++round) {
        const EngineRound engineRound = engineFirstFrame(*engine, *clock, address);
        ours.push_back(engineRound.firstFrame);
        queuePlayer.push_back(queuePlayerFirstFrame(address));
        baseline.push_back(bareFirstFrame(address, conversion));
        if (detail)
            std::printf(
                "round %2d: engine %.2f ms (loading state at %.2f), queue player alone %.2f ms, bare FFmpeg %.2f ms\n",
                round + 1, engineRound.firstFrame, engineRound.loading, queuePlayer.back(), baseline.back());
    }
    engine->end();
    server.stop();
    fs::remove_all(home);
    if (std::find(ours.begin(), ours.end(), -1.0) != ours.end() ||
        std::find(baseline.begin(), baseline.end(), -1.0) != baseline.end()) {
        std::fprintf(stderr, "a round showed no picture of the video's own address\n");
        return 1;
    }
    const double oursMs = median(ours);
    const double baselineMs = median(baseline);
    std::printf(
        "rounds: %d; best: engine %.1f ms, queue player alone %.1f ms, bare FFmpeg %.1f ms; "
        "median of the queue player alone %.1f ms\n",
        kRounds, *std::min_element(ours.begin(), ours.end()), *std::min_element(queuePlayer.begin(), queuePlayer.end()),
        *std::min_element(baseline.begin(), baseline.end()), median(queuePlayer));
    std::printf("firstframe ours=%.1f baseline=%.1f ratio=%.3f unit=ms\n", oursMs, baselineMs, oursMs / baselineMs);
    return 0;
}
