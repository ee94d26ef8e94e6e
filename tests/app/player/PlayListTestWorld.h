#pragma once
// A play list of its own (not the process's single one) against the shared stand-in server,
// with a delegate and a watcher of the list's requests that keep what they heard, in order.

#include <memory>
#include <string>
#include <vector>

#include "app/player/PlayListManager.h"
#include "app/services/ToastPresenter.h"
#include "app/services/Video.h"
#include "tests/app/services/StandInPeer.h"

namespace tavo::testing {

struct PlayListRecorder : PlayListManagerDelegate {
    std::vector<std::string> calls;
    void onPlayingVideoChanged() override { calls.push_back("changed"); }
    void onPlayListRequestSuccess() override { calls.push_back("success"); }
    void onPlayListRequestFailed() override { calls.push_back("failed"); }
    void onPlayListRequestFailedForNoContent() override { calls.push_back("noContent"); }
    void onPlayListAllDataFetched() override { calls.push_back("allFetched"); }
    void onPlayListPageFinal() override { calls.push_back("pageFinal"); }
    std::size_t count(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& call : calls) n += call == name;
        return n;
    }
};

// Keeps the user info of every outcome the list's API client delivers.
class WatchedPlayList : public PlayListManager {
    TAVO_OBJECT(WatchedPlayList, PlayListManager)
public:
    std::vector<platform::Dictionary> outcomes;
    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override {
        outcomes.push_back(userInfo);
        PlayListManager::protocolFinishWithResult(result, userInfo);
    }
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override {
        outcomes.push_back(userInfo);
        PlayListManager::protocolErrorWithResult(result, userInfo);
    }
};

class PlayListTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        list_ = platform::make<WatchedPlayList>();
        recorder_ = std::make_shared<PlayListRecorder>();
        list_->setDelegate(recorder_);
        ToastPresenter::setSink([this](const Toast& toast) { toasts_.push_back(toast.text); });
    }
    void TearDown() override {
        ToastPresenter::setSink(nullptr);
        list_.reset();
        StandInServerTest::TearDown();
    }

    static std::shared_ptr<Video> video(const platform::Dictionary& fields) {
        return Video::videoWithDictionary(fields);
    }
    static std::shared_ptr<Video> videoWithId(const std::string& flvid) { return video({{"flvid", flvid}}); }
    static std::vector<std::string> idsOf(const PlayListManager::Videos& videos) {
        std::vector<std::string> ids;
        for (const auto& item : videos) ids.push_back(item->flvid().value_or("-"));
        return ids;
    }
    // Runs the main loop until the list heard `count` outcomes (real time: real transfers).
    bool waitForOutcomes(std::size_t count, double seconds = 10) {
        return platform::RunLoop::main().runUntil([&] { return list_->outcomes.size() >= count; }, seconds);
    }
    // Gives a request that should not exist the time to show up.
    void settle(double seconds = 0.3) {
        platform::RunLoop::main().runUntil([] { return false; }, seconds);
    }

    std::shared_ptr<WatchedPlayList> list_;
    std::shared_ptr<PlayListRecorder> recorder_;
    std::vector<std::string> toasts_;
};

}  // namespace tavo::testing
