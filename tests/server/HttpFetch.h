#pragma once
// A plain libcurl GET or form POST for the server tests, and the client's classification
// of an answer into success or a failure class, written here from the documented rules.

#include <map>
#include <string>

#include "platform/foundation/Value.h"

namespace server::testing {

struct Fetched {
    int curlCode = 0;  // CURLE_OK when a whole answer arrived
    long status = 0;
    std::string body;
    std::map<std::string, std::string> headers;  // lower-case names
    double seconds = 0;
};

struct FetchOptions {
    double timeout = 60;   // only ends a test that would hang: a loaded machine answers slowly
    std::string range;     // "100-199"
    std::string ifRange;   // the validator the range holds for
    std::string postForm;  // url-encoded form body; POST when not empty

    static FetchOptions withTimeout(double seconds) {
        FetchOptions o;
        o.timeout = seconds;
        return o;
    }
    static FetchOptions withRange(std::string range, std::string ifRange = {}) {
        FetchOptions o;
        o.range = std::move(range);
        o.ifRange = std::move(ifRange);
        return o;
    }
    static FetchOptions withForm(std::string form) {
        FetchOptions o;
        o.postForm = std::move(form);
        return o;
    }
};

Fetched fetch(const std::string& url, const FetchOptions& options = {});
// The JSON body (nil when it is not JSON).
platform::Value jsonOf(const Fetched& answer);

// The failure class the client gives an answer: 0 success, 2 connection failure,
// 3 error page or error code, 4 no "num" (signed answers), 5 time-out.
int classifySigned(const Fetched& answer);
int classifyPlain(const Fetched& answer);

}  // namespace server::testing
