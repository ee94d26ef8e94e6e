#pragma once
// Where a transfer puts the answer it receives. A sink is made on the main thread when a
// request starts and from then on is used only by the network thread, once per attempt:
// requestHeaders() before the attempt, begin() when the final answer's head is known
// (after redirects), write() for each piece of the body, finish() at the end of an
// attempt that ended without a transport error. The main thread reads nothing from it;
// what it keeps goes back in the TransferResult.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/net/HttpError.h"

namespace platform {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// What the network thread hands back to the main thread when a request ends.
struct TransferResult {
    long status = 0;
    HeaderList headers;  // of the final answer, in arrival order
    Bytes body;          // empty for sinks that write elsewhere
    std::string finalUrl;
    std::optional<HttpError> error;
};

class ResponseSink {
public:
    enum class Verdict {
        Accept,   // take the body
        Refuse,   // end the attempt as a failure (see failure())
        Restart,  // drop this attempt and send the request again at once
    };

    virtual ~ResponseSink() = default;

    // Extra headers for the next attempt ("Range: bytes=N-").
    virtual HeaderList requestHeaders() { return {}; }
    virtual Verdict begin(long status, const HeaderList& headers) = 0;
    // False stops the transfer; failure() says why.
    virtual bool write(const char* data, std::size_t size) = 0;
    // Bytes of the body so far against the body's announced length (0 when unknown).
    virtual void progress(std::int64_t received, std::int64_t expected) {}
    // The attempt ended cleanly; false turns it into failure().
    virtual bool finish() = 0;
    // An attempt ended in a transport error (it may be retried).
    virtual void abandon() {}
    virtual HttpError failure() const = 0;
    virtual Bytes takeBody() { return {}; }
};

// Case-insensitive header lookup; the last value of a repeated name wins.
std::string headerValue(const HeaderList& headers, std::string_view name);

}  // namespace platform
