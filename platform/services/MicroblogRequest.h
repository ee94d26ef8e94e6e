#pragma once
// A request to the microblog's open API with the SDK's request class: the parameters go as
// the query (GET) or the form (POST); the answer reaches the delegate read as JSON, with
// the request's address so that one delegate can tell its requests apart. An
// answer that is not a 200 with a JSON body free of "error_code" is a failure, whose
// information holds the microblog's error body under "error" and the HTTP status under
// "httpStatus" (0 when no answer came). Main thread.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace platform {

class MicroblogRequestDelegate {
public:
    virtual ~MicroblogRequestDelegate() = default;
    virtual void didFinishLoadingWithResult(const std::string& url, const Value& result) {}
    virtual void didFailWithError(const std::string& url, const Dictionary& information) {}
};

class MicroblogRequest {
public:
    static void requestWithURL(const std::string& url, const Dictionary& params, const std::string& httpMethod,
                               std::weak_ptr<MicroblogRequestDelegate> delegate);
};

}  // namespace platform
