#pragma once
// The process's engine against the shared stand-in server and its generated media: a
// delegate that keeps what it heard, in order, sinks for toasts and prompts, and waits
// that run real time (media, loopback) while the manual clock follows it, so that the
// engine's own delays and timers fire as they would.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/player/PlayListManager.h"
#include "app/player/VQAdManager.h"
#include "app/player/VideoPlayer.h"
#include "app/services/AlertPresenter.h"
#include "app/services/StorageTools.h"
#include "app/services/ToastPresenter.h"
#include "app/services/Video.h"
#include "server/Site.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/RealTimeWait.h"
#include "tests/support/TransfersSettled.h"

namespace tavo::testing {

struct EngineRecorder : VideoPlayerDelegate {
    std::vector<std::string> calls;  // state names, "end", "adEnd", "failed:<code>"
    std::vector<double> positions;
    std::function<void()> whenIdle;
    std::function<void(double)> whenTick;

    void onPlayerEnterIdleState() override {
        calls.push_back("idle");
        if (whenIdle) whenIdle();
    }
    void onPlayerEnterGettingUrlState() override { calls.push_back("gettingUrl"); }
    void onPlayerEnterLoadingState() override { calls.push_back("loading"); }
    void onPlayerEnterPlayState() override { calls.push_back("play"); }
    void onPlayerEnterPauseState() override { calls.push_back("pause"); }
    void onPlayerReachEnd() override { calls.push_back("end"); }
    void onAdPlayerReachEnd() override { calls.push_back("adEnd"); }
    void onPlayFailed(std::int32_t code) override { calls.push_back("failed:" + std::to_string(code)); }
    void onPlaybackTimeChange(double seconds) override {
        positions.push_back(seconds);
        if (whenTick) whenTick(seconds);
    }
    std::size_t count(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& call : calls) n += call == name;
        return n;
    }
};

class VideoPlayerTest : public StandInServerTest {
protected:
    static constexpr const char* kVideoId = "990001";  // answered by the test, not the catalogue

    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound device: sound is dropped when due
        StandInServerTest::SetUp();
        server_->site().playInfo().clearAnswers();
        server_->site().ads().setSwitch(false);
        server_->site().ads().setAdCount(1);
        // Ads off unless a test says otherwise: the decision is then made at once.
        StorageTools::saveValueWithKey("ad_switch", platform::Value("0"));
        ToastPresenter::setSink([this](const Toast& toast) { toasts_.push_back(toast.text); });
        AlertPresenter::setSink([this](const AlertPrompt& prompt) { prompts_.push_back(prompt); });
        engine_ = VideoPlayer::sharedInstance();
        recorder_ = std::make_shared<EngineRecorder>();
        engine_->setDelegate(recorder_);
    }
    void TearDown() override {
        engine_->setDelegate({});
        engine_->end();
        engine_.reset();
        server_->site().playInfo().clearAnswers();
        server_->site().ads().setAdCount(1);
        ToastPresenter::setSink(nullptr);
        AlertPresenter::setSink(nullptr);
        StandInServerTest::TearDown();
    }

    // A file entry of the stand-in's media: set m0..m3, progressive tag or "m_<tag>".
    static platform::Dictionary fileEntry(const std::string& tag, const std::string& totaltime = "8000",
                                          const std::string& set = "m0") {
        const bool segmented = tag.starts_with("m_");
        std::string url =
            "{base}/media/" + set + "/" + tag + (segmented ? "/index.m3u8" : ".mp4") + "?vid=1&t=tok-" + tag;
        platform::Dictionary entry{{"type", tag}, {"url", url}};
        if (!totaltime.empty()) entry.set("totaltime", totaltime);
        return entry;
    }
    static platform::Dictionary answerWith(platform::Array files, const std::string& duration = "8000") {
        return platform::Dictionary{{"info", platform::Dictionary{{"rfiles", std::move(files)},
                                                                  {"duration", duration},
                                                                  {"textid", "tx1"},
                                                                  {"cid", "3"},
                                                                  {"img", "{base}/pic/none.jpg"}}}};
    }
    void answerFor(const std::string& flvid, platform::Value body) {
        server_->site().playInfo().setAnswer(flvid, std::move(body));
    }

    // View-count reports with this play token that reached the server.
    std::size_t viewCountReports(const std::string& token) const {
        std::size_t n = 0;
        for (const auto& report : server_->requestLog().entriesForPath("/stat.gif"))
            n += report.query.get("t").stringValue() == token;
        return n;
    }

    // The play list holds `video` alone, as a single video (kind 0) unless said.
    std::shared_ptr<Video> openVideo(platform::Dictionary fields, int kind = 0) {
        auto video = Video::videoWithDictionary(fields);
        PlayListManager::sharedInstance()->initPlayListManagerWithStartVideo(video, -1, std::nullopt, 0, kind);
        return video;
    }

    // Runs real time until `done`, moving the manual clock along with it.
    bool pump(const std::function<bool()>& done, double seconds = kRealTimeFailSafe) {
        using Steady = std::chrono::steady_clock;
        const auto start = Steady::now();
        double moved = 0;
        while (!done()) {
            const double elapsed = std::chrono::duration<double>(Steady::now() - start).count();
            if (elapsed > seconds) return false;
            platform::RunLoop::main().runUntil(done, 0.02);
            const double now = std::chrono::duration<double>(Steady::now() - start).count();
            if (now > moved) {
                platform::RunLoop::main().advance(now - moved);
                moved = now;
            }
        }
        return true;
    }
    // For checks that nothing (more) comes: what is on its way lands, the app's clock moves
    // on by `seconds` (the timers due in them run), and what they started lands too.
    bool settleAfter(double seconds) {
        if (!settleTransfers()) return false;
        platform::RunLoop::main().advance(seconds);
        return settleTransfers();
    }
    bool waitForState(std::int32_t state, double seconds = 20) {
        return pump([&] { return engine_->state() == state; }, seconds);
    }
    bool waitForCall(const std::string& call, double seconds = 20) {
        return pump([&] { return recorder_->count(call) > 0; }, seconds);
    }

    std::shared_ptr<VideoPlayer> engine_;
    std::shared_ptr<EngineRecorder> recorder_;
    std::vector<std::string> toasts_;
    std::vector<AlertPrompt> prompts_;
};

}  // namespace tavo::testing
