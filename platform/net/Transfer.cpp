/*
 * Runs one HTTP request through a libcurl easy handle, over as many attempts as it takes.
 * startAttempt sets the handle up; while libcurl runs it, onHeader gathers the answer's head,
 * onBody passes the body to the sink and onProgress notes activity. The owner then calls
 * attemptEnded with libcurl's code, or timedOut when idleTooLong says so, and on Next::Again
 * starts another attempt. The callbacks cannot return a reason to the owner, so they leave it in
 * refused_ and restartWanted_, which attemptEnded reads.
 */
#include "platform/net/Transfer.h"

#include <chrono>

#include "platform/foundation/Text.h"

namespace platform {
namespace {

// Larger reads mean fewer callbacks and syscalls on fast links; this is libcurl's ceiling.
constexpr long kReceiveBufferBytes = CURL_MAX_READ_SIZE;
// A sink may restart a transfer (a stale partial file); more than this means a loop.
constexpr int kMaxRestarts = 2;

}  // namespace

// A steady clock, so setting the system's time neither triggers nor delays the idle check.
double Transfer::now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// retriesLeft_ reads spec_, not the parameter, which has been moved from by then. It and restarts_
// are not reset between attempts: they are budgets for the whole transfer.
Transfer::Transfer(TransferSpec spec, std::unique_ptr<ResponseSink> sink, Completion completion)
    : spec_(std::move(spec)),
      sink_(std::move(sink)),
      completion_(std::move(completion)),
      easy_(curl_easy_init()),
      retriesLeft_(spec_.retriesOnTimeout) {}

Transfer::~Transfer() {
    // The handle goes first, as it still points at the header list.
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(headerList_);
}

void Transfer::startAttempt(double now) {
    // Drops the options of the last attempt, among them the pointer to the header list, before
    // that list is freed. Open connections survive the reset and can be used again.
    curl_easy_reset(easy_);
    curl_slist_free_all(headerList_);
    headerList_ = nullptr;
    responseHeaders_.clear();
    begun_ = refused_ = restartWanted_ = false;
    lastReceived_ = lastSent_ = -1;
    errorText_[0] = 0;
    // The idle time counts from the start of the attempt, before any byte has moved.
    lastActivity_ = now;

    HeaderList headers = spec_.headers;
    // Without Accept-Encoding any coding is acceptable (RFC 9110): a request that cannot take
    // one says so (libcurl passes such a body on as it came, undecoded).
    if (!spec_.acceptCompressed) headers.emplace_back("Accept-Encoding", "identity");
    // Asked anew for each attempt, so a sink that wanted a restart can send other headers this
    // time.
    for (auto& extra : sink_->requestHeaders()) headers.push_back(std::move(extra));
    for (const auto& [name, value] : headers)
        headerList_ = curl_slist_append(headerList_, (name + ": " + value).c_str());
    // libcurl would otherwise send "Expect: 100-continue" on larger posts and wait for it.
    headerList_ = curl_slist_append(headerList_, "Expect:");

    curl_easy_setopt(easy_, CURLOPT_URL, spec_.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 10L);
    // Keeps libcurl from using signals for time-outs, which does not go with several threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    // To libcurl 0 means its own default here, and no limit for the deadline below. The added
    // millisecond keeps a tiny value from being cut to 0: 0.0004 s gives 1 ms, 10 s gives 10001
    // ms.
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(spec_.timeoutSeconds * 1000) + 1);
    if (spec_.deadlineSeconds > 0)
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(spec_.deadlineSeconds * 1000) + 1);
    // libcurl needs both values to watch the pace. An attempt that falls below it ends with
    // CURLE_OPERATION_TIMEDOUT, as one past its deadline does, and so reaches timedOut.
    if (spec_.minimumBytesPerSecond > 0 && spec_.minimumRateSeconds > 0) {
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(spec_.minimumBytesPerSecond));
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, static_cast<long>(spec_.minimumRateSeconds));
    }
    if (spec_.acceptCompressed) curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
    if (spec_.post) {
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        // libcurl does not copy the body; spec_ keeps it alive through all attempts. The size is
        // given because the bytes may include zeros.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(spec_.body.data()));
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec_.body.size()));
    }
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
}

void Transfer::touch() { lastActivity_ = now(); }

std::size_t Transfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    t->touch();
    std::string_view line(data, size * count);
    // Every answer of a redirect chain starts with its status line; keep only the last head.
    if (hasPrefix(line, "HTTP/")) {
        t->responseHeaders_.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon only, so a value with colons of its own, such as a time, stays
        // whole. The blank line that ends a head has no colon and is passed over.
        t->responseHeaders_.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    }
    return size * count;
}

bool Transfer::beginBody() {
    // Set before the sink is asked, so begin runs at most once in an attempt.
    begun_ = true;
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    switch (sink_->begin(status, responseHeaders_)) {
        case ResponseSink::Verdict::Accept: return true;
        case ResponseSink::Verdict::Restart: restartWanted_ = true; break;
        case ResponseSink::Verdict::Refuse: refused_ = true; break;
    }
    return false;
}

std::size_t Transfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    t->touch();
    // The error makes libcurl end the attempt with CURLE_WRITE_ERROR; the flag set by beginBody
    // tells attemptEnded why.
    if (!t->begun_ && !t->beginBody()) return CURL_WRITEFUNC_ERROR;
    if (t->refused_ || t->restartWanted_) return CURL_WRITEFUNC_ERROR;
    if (!t->sink_->write(data, size * count)) {
        t->refused_ = true;
        return CURL_WRITEFUNC_ERROR;
    }
    return size * count;
}

int Transfer::onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto* t = static_cast<Transfer*>(self);
    // libcurl also calls this when nothing moves, so only a changed count is activity; otherwise
    // the idle check would never fire. Sent bytes count too, which keeps a long upload alive.
    if (dlNow != t->lastReceived_ || ulNow != t->lastSent_) {
        t->touch();
        if (dlNow != t->lastReceived_ && t->begun_) t->sink_->progress(dlNow, dlTotal);
        t->lastReceived_ = dlNow;
        t->lastSent_ = ulNow;
    }
    return 0;
}

// The sink's wishes come before the code, since they show up in libcurl merely as a write error.
// For an answer without a body beginBody is called from here; if it returns false it has set one
// of the two flags, so the nested call ends in the first two branches.
Transfer::Next Transfer::attemptEnded(CURLcode code) {
    if (restartWanted_ && restarts_ < kMaxRestarts) {
        ++restarts_;
        return Next::Again;
    }
    if (refused_ || restartWanted_) return conclude(sink_->failure());
    if (code == CURLE_OPERATION_TIMEDOUT) return timedOut();
    if (code != CURLE_OK) {
        sink_->abandon();
        // libcurl does not fill the buffer for every error; the first byte, zeroed in
        // startAttempt, shows whether it did.
        std::string reason = errorText_[0] ? errorText_ : curl_easy_strerror(code);
        return conclude(HttpError::make(HttpErrorKind::ConnectionFailure, reason));
    }
    // A body-less answer (204, HEAD-like, 416) never reached onBody.
    if (!begun_ && !beginBody()) return attemptEnded(CURLE_WRITE_ERROR);
    if (!sink_->finish()) return conclude(sink_->failure());
    return conclude(std::nullopt);
}

// The sink drops the attempt even when another follows. With retriesOnTimeout at 2, the third
// time-out is the one reported.
Transfer::Next Transfer::timedOut() {
    sink_->abandon();
    if (retriesLeft_ > 0) {
        --retriesLeft_;
        return Next::Again;
    }
    return conclude(HttpError::make(HttpErrorKind::TimedOut));
}

// Status, final address and headers are filled in for failures too; the body is taken only on
// success, after finish has agreed.
Transfer::Next Transfer::conclude(std::optional<HttpError> error) {
    TransferResult result;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &result.status);
    if (char* url = nullptr; curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url)
        result.finalUrl = url;
    result.headers = std::move(responseHeaders_);
    if (!error) result.body = sink_->takeBody();
    result.error = std::move(error);
    if (completion_) completion_(std::move(result));
    // Lets go of whatever the completion holds and keeps it from being called twice.
    completion_ = nullptr;
    return Next::Done;
}

}  // namespace platform
