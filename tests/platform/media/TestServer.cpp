/*
 * Answers GET requests from a table of bodies keyed by path, with faults the test can inject: held
 * answers, one pause and broken connections. The test thread changes the table under the mutex; a
 * server thread waits out any hold, copies the path's entry under that mutex, then streams from
 * the copy without it. The copy shares the bytes, flags and gate with the table, so later calls
 * still reach a response in progress.
 */
#include "tests/platform/media/TestServer.h"

#include <chrono>

namespace platform::testing {

TestServer::TestServer() {
    loopback_.server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Body body;
        {
            std::unique_lock lock(mutex_);
            ++asked_[request.path];
            // The wait gives up the mutex, so the test can still register or release paths. A
            // time-out is not told apart: the request is then answered anyway.
            released_.wait_for(lock, kHoldLimit, [&] { return !held_.contains(request.path); });
            auto found = bodies_.find(request.path);
            if (found == bodies_.end()) {
                response.status = 404;
                response.set_content("not found", "text/plain");
                return;
            }
            body = found->second;
        }
        response.set_content_provider(
            body.bytes->size(), body.contentType,
            [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                constexpr std::size_t kChunk = 16 * 1024;
                std::size_t count = std::min(length, kChunk);
                // Ends a chunk exactly at the pause point, so that a later call starts there. With
                // pauseAt 20000, the chunks are 16384 and 3616 bytes, and the call at offset 20000
                // pauses.
                if (body.pauseSeconds > 0 && offset < body.pauseAt && offset + count >= body.pauseAt)
                    count = body.pauseAt - offset;
                if (body.pauseSeconds > 0 && offset == body.pauseAt && !body.paused->exchange(true))
                    body.gate->holdAtMost(std::chrono::duration<double>(body.pauseSeconds));
                if (count == 0) count = std::min(length, kChunk);
                // Bytes before the cut are still sent; the flag is set only by the following call,
                // which drops the connection.
                if (body.cutAt > 0 && offset + count > body.cutAt && (body.cutEveryTime || !body.cut->load())) {
                    if (offset >= body.cutAt) {
                        body.cut->store(true);
                        return false;  // drops the connection
                    }
                    count = body.cutAt - offset;
                }
                return sink.write(reinterpret_cast<const char*>(body.bytes->data()) + offset, count);
            });
    });
}

TestServer::~TestServer() {
    // A held answer, or a paused body, would keep the server's stop waiting.
    {
        std::lock_guard lock(mutex_);
        held_.clear();
        for (auto& [path, body] : bodies_) body.gate->release();
    }
    released_.notify_all();
}

void TestServer::serve(const std::string& path, Bytes body, std::string contentType) {
    std::lock_guard lock(mutex_);
    // Keeps pause and cut settings already made for the path. A pause already used is not armed
    // again.
    Body& entry = bodies_[path];
    entry.bytes = std::make_shared<const Bytes>(std::move(body));
    entry.contentType = std::move(contentType);
}

void TestServer::serve(const std::string& path, const std::string& text, std::string contentType) {
    serve(path, Bytes(text.begin(), text.end()), std::move(contentType));
}

void TestServer::pauseOnce(const std::string& path, std::size_t atByte, double seconds) {
    std::lock_guard lock(mutex_);
    Body& entry = bodies_[path];
    entry.pauseAt = atByte;
    entry.pauseSeconds = seconds;
}

void TestServer::pauseOnce(const std::string& path, std::size_t atByte) {
    // Must not hold the mutex here: the overload locks it, and it is not recursive.
    pauseOnce(path, atByte, std::chrono::duration<double>(kHoldLimit).count());
}

void TestServer::resumeBody(const std::string& path) {
    std::lock_guard lock(mutex_);
    bodies_[path].gate->release();
}

void TestServer::cutAt(const std::string& path, std::size_t atByte, bool everyTime) {
    std::lock_guard lock(mutex_);
    Body& entry = bodies_[path];
    entry.cutAt = atByte;
    entry.cutEveryTime = everyTime;
}

bool TestServer::wasCut(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = bodies_.find(path);
    return found != bodies_.end() && found->second.cut->load();
}

void TestServer::holdAnswers(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_.insert(path);
}

void TestServer::releaseAnswers(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        held_.erase(path);
    }
    // Requests for different paths wait on this one condition, so all are woken and each checks
    // its own path.
    released_.notify_all();
}

int TestServer::requestsOf(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = asked_.find(path);
    // Counted on arrival, so paths answered with 404 count too.
    return found == asked_.end() ? 0 : found->second;
}

std::string TestServer::url(const std::string& path) const { return loopback_.url(path); }

}  // namespace platform::testing
