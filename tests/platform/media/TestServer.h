#pragma once
// An in-process HTTP server on loopback for media tests: serves registered bodies with
// range requests, answers 404 for anything else, can hold a body back once, part way
// through, to starve a player, and can hold the answers of a path until the test lets them go.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/foundation/Value.h"
#include "tests/support/Gate.h"
#include "tests/support/LoopbackServer.h"

namespace platform::testing {

class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    void serve(const std::string& path, Bytes body, std::string contentType = "video/mp4");
    void serve(const std::string& path, const std::string& text, std::string contentType);
    // The first response of `path` that reaches byte `atByte` pauses there for `seconds`,
    // or, without them, until resumeBody(path) (at most kHoldLimit).
    void pauseOnce(const std::string& path, std::size_t atByte, double seconds);
    void pauseOnce(const std::string& path, std::size_t atByte);
    void resumeBody(const std::string& path);
    // Responses of `path` break off at byte `atByte`: the first only, or every one.
    void cutAt(const std::string& path, std::size_t atByte, bool everyTime);
    bool wasCut(const std::string& path) const;
    // Requests of `path` wait, before anything is answered, until releaseAnswers(path) (at
    // most kHoldLimit, a net against a test that never lets them go, far past anything a
    // busy machine takes); then they are answered as the path stands at that moment.
    void holdAnswers(const std::string& path);
    void releaseAnswers(const std::string& path);
    static constexpr std::chrono::seconds kHoldLimit{60};
    // The requests of `path` that have reached the server, held ones included.
    int requestsOf(const std::string& path) const;
    std::string url(const std::string& path) const;

private:
    struct Body {
        std::shared_ptr<const Bytes> bytes;
        std::string contentType;
        std::size_t pauseAt = 0;
        double pauseSeconds = 0;
        std::shared_ptr<std::atomic<bool>> paused = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<tavo::testing::Gate> gate = std::make_shared<tavo::testing::Gate>();  // the pause's
        std::size_t cutAt = 0;                                                                // 0: never
        bool cutEveryTime = false;
        std::shared_ptr<std::atomic<bool>> cut = std::make_shared<std::atomic<bool>>(false);
    };

    mutable std::mutex mutex_;  // test thread registers, server threads read
    std::map<std::string, Body> bodies_;
    std::set<std::string> held_;
    std::map<std::string, int> asked_;
    std::condition_variable released_;
    // Last, so it stops serving before the bodies go. Players keep their connections open.
    tavo::testing::LoopbackServer loopback_{true};
};

}  // namespace platform::testing
