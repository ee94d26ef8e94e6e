#pragma once
// The search screen against the shared stand-in server, with its answers relayed so that a
// test can wait for a given number of them (the server's delay fault makes them arrive out
// of order).

#include <map>
#include <string>
#include <vector>

#include "app/discovery/search/VQSearchHistory.h"
#include "app/discovery/search/VQSearchViewController.h"
#include "app/services/ProtocolTools.h"
#include "server/api/SearchApi.h"
#include "tests/app/discovery/DiscoveryTest.h"

namespace tavo::testing {

using platform::Dictionary;
using platform::Value;

// Passes a request object's answers on to their receiver (the screen, a series card) and
// counts them by request type, so a test knows when a delayed answer has come in.
template <class Receiver>
class AnswerRelay : public ProtocolToolsDelegate {
public:
    explicit AnswerRelay(std::weak_ptr<Receiver> receiver) : receiver_(std::move(receiver)) {}
    void protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) override {
        ++answers[userInfo.get("protocol").stringValue()];
        if (auto receiver = receiver_.lock()) receiver->protocolFinishWithResult(result, userInfo);
    }
    void protocolErrorWithResult(const Value& result, const Dictionary& userInfo) override {
        ++answers[userInfo.get("protocol").stringValue()];
        if (auto receiver = receiver_.lock()) receiver->protocolErrorWithResult(result, userInfo);
    }
    std::map<std::string, int> answers;

private:
    std::weak_ptr<Receiver> receiver_;
};

class SearchScreenTest : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        screen = platform::make<VQSearchViewController>();
        window_->setRootViewController(screen);
        screen->viewWillAppear(false);
        relay = std::make_shared<AnswerRelay<VQSearchViewController>>(screen);
        screen->protocol()->setDelegate(relay);
    }
    void TearDown() override {
        screen->viewWillDisappear(false);
        screen.reset();
        StorageTools::removeValueForKey(VQSearchHistory::kKey);
        DiscoveryTest::TearDown();
    }
    int answered(const char* type) { return relay->answers[type]; }
    // Runs until `count` answers of `type` are in, then lets the half-second stop fire.
    bool answersIn(const char* type, int count) {
        const bool in = waitFor([&] { return answered(type) >= count; });
        platform::RunLoop::main().advance(VQSearchViewController::kStopLoadingDelay);
        return in;
    }
    bool searched(const std::string& word) {
        const int videos = answered("get_search_videos");
        const int series = answered("get_search_series_videos");
        screen->searchByWord(word);
        return answersIn("get_search_videos", videos + 1) && answersIn("get_search_series_videos", series + 1);
    }
    std::vector<std::string> shownIds() {
        std::vector<std::string> ids;
        for (const Value& video : screen->normalShowArray()) ids.push_back(video["flvid"].stringValue());
        return ids;
    }
    std::vector<std::string> matching(const std::string& keyword, const std::string& sort, std::size_t count) {
        auto all = server_->site().searchApi().videosMatching(keyword, sort);
        all.resize(std::min(all.size(), count));
        return all;
    }
    std::vector<std::string> askedStarts() {
        std::vector<std::string> starts;
        for (const auto& request : server_->requestLog().entriesOfType("get_search_videos"))
            starts.push_back(request.params.get("start").stringValue());
        return starts;
    }

    std::shared_ptr<VQSearchViewController> screen;
    std::shared_ptr<AnswerRelay<VQSearchViewController>> relay;
};

}  // namespace tavo::testing
