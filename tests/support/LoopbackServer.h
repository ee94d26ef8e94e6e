#pragma once
// A real HTTP server on 127.0.0.1 (a free port), served from its own thread for one test.
// Add the handlers before the first request.
//
// A handler and the test often share state: the test sets what the next answer says, the
// handler notes what it was sent. The answer reaches the client through a socket, which
// ThreadSanitizer does not count as ordering, so each handler runs between two passes
// through one lock (before its route, and once it has answered, before the answer goes
// out), and so does the test wherever it names an address to send a request to and, in the
// fixtures' waits, before each look at what came back: what the test wrote before a request
// is seen to come before the handler, and what the handler wrote, before the test's look.

#include <httplib.h>

#include <ctime>
#include <mutex>
#include <string>
#include <thread>

namespace tavo::testing {

class LoopbackServer {
public:
    // Without keep-alive, one request per connection: an idle kept-alive connection holds
    // stop() for the server's keep-alive time (one second unless given), or until the
    // client's last request on it asks for "Connection: close".
    explicit LoopbackServer(bool keepAlive = false, std::time_t keepAliveSeconds = 1) {
        if (keepAlive)
            server.set_keep_alive_timeout(keepAliveSeconds);
        else
            server.set_keep_alive_max_count(1);
        server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            orderWithHandlers();
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server.set_post_routing_handler([this](const httplib::Request&, httplib::Response&) { orderWithHandlers(); });
        port_ = server.bind_to_any_port("127.0.0.1");
        // The socket listens from here on; connections wait in its backlog until accepted.
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() before the accept loop has begun would be lost and the loop never end.
        while (!server.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() { stop(); }
    // Stops listening and waits for the handlers still running (the library's pool ends
    // with its listening thread): a fixture stops it while what the handlers use is alive.
    void stop() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string baseUrl() const {
        orderWithHandlers();
        return "http://127.0.0.1:" + std::to_string(port_);
    }
    std::string url(const std::string& path) const { return baseUrl() + path; }
    // One pass through the lock the handlers pass through (see above).
    void orderWithHandlers() const { std::lock_guard lock(order_); }

    httplib::Server server;

private:
    mutable std::mutex order_;
    int port_ = 0;
    std::thread thread_;
};

// The server answers ranges by itself unless a handler clears them; the tests that play
// a server with its own range rules do, so what they send is exactly what they chose.
inline void takeOverRanges(const httplib::Request& request) { const_cast<httplib::Request&>(request).ranges.clear(); }

}  // namespace tavo::testing
