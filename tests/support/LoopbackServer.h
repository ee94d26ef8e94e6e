#pragma once
// A real HTTP server on 127.0.0.1 (a free port), served from its own thread for one test.
// Add the handlers before the first request.

#include <httplib.h>

#include <string>
#include <thread>

namespace tavo::testing {

class LoopbackServer {
public:
    // Without keep-alive, one request per connection: an idle kept-alive connection holds
    // stop() for the server's keep-alive time (here one second).
    explicit LoopbackServer(bool keepAlive = false) {
        if (keepAlive)
            server.set_keep_alive_timeout(1);
        else
            server.set_keep_alive_max_count(1);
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

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return baseUrl() + path; }

    httplib::Server server;

private:
    int port_ = 0;
    std::thread thread_;
};

// The server answers ranges by itself unless a handler clears them; the tests that play
// a server with its own range rules do, so what they send is exactly what they chose.
inline void takeOverRanges(const httplib::Request& request) { const_cast<httplib::Request&>(request).ranges.clear(); }

}  // namespace tavo::testing
