#pragma once
// The network thread's side of one request: a libcurl easy handle, its callbacks and the
// attempts it makes. Built on the main thread from a snapshot of the request (so nothing
// here reads the request object), then owned and used only by the network thread.
// An attempt ends by libcurl (its deadline and minimum pace included), by the idle check
// (no byte for the time-out), or by the sink; a time-out of any of the three kinds is
// tried again while retries are left, and a sink may ask for one fresh attempt. When no attempt follows, `completion` receives the result once, on the
// network thread (it posts to the main run loop).

#include <curl/curl.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/net/ResponseSink.h"

namespace platform {

struct TransferSpec {
    std::string url;
    bool post = false;
    Bytes body;  // sent when post
    HeaderList headers;
    double timeoutSeconds = 10;             // longest wait without a byte moving
    double deadlineSeconds = 0;             // longest an attempt may take in all; 0: no limit
    std::size_t minimumBytesPerSecond = 0;  // the floor of the pace over minimumRateSeconds; 0: none
    int minimumRateSeconds = 0;
    int retriesOnTimeout = 0;
    bool acceptCompressed = true;  // else identity is asked for: byte ranges count stored bytes
};

class Transfer {
public:
    using Completion = std::function<void(TransferResult)>;
    enum class Next { Again, Done };

    Transfer(TransferSpec spec, std::unique_ptr<ResponseSink> sink, Completion completion);
    ~Transfer();
    Transfer(const Transfer&) = delete;  // libcurl holds `this` in its callbacks
    Transfer& operator=(const Transfer&) = delete;

    // Monotonic real seconds: network I/O runs on real time, whatever clock the app uses.
    static double now();

    CURL* handle() const { return easy_; }
    // Sets the easy handle up for the next attempt; `now` is monotonic seconds.
    void startAttempt(double now);
    Next attemptEnded(CURLcode code);
    bool idleTooLong(double now) const { return now - lastActivity_ > spec_.timeoutSeconds; }
    Next timedOut();

private:
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);
    bool beginBody();
    Next conclude(std::optional<HttpError> error);
    void touch();

    TransferSpec spec_;
    std::unique_ptr<ResponseSink> sink_;
    Completion completion_;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    char errorText_[CURL_ERROR_SIZE] = {};
    HeaderList responseHeaders_;  // of the answer being received
    bool begun_ = false;          // the sink has seen this attempt's answer head
    bool refused_ = false;        // the sink stopped this attempt
    bool restartWanted_ = false;
    int restarts_ = 0;
    int retriesLeft_ = 0;
    double lastActivity_ = 0;
    curl_off_t lastReceived_ = -1, lastSent_ = -1;
};

}  // namespace platform
