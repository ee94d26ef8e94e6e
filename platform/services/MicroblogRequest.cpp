/*
 * Sends one call to the microblog's server and sorts the answer into success or failure for the
 * delegate.
 */
#include "platform/services/MicroblogRequest.h"

#include "platform/services/OutsideServiceStandIn.h"

namespace platform {

void MicroblogRequest::requestWithURL(const std::string& url, const Dictionary& params, const std::string& httpMethod,
                                      std::weak_ptr<MicroblogRequestDelegate> delegate) {
    OutsideServiceStandIn::QueryPairs pairs;
    for (const auto& [name, value] : params) pairs.emplace_back(name, value.stringValue());
    // Only the exact text "POST" sends a form; anything else, "post" included, goes out as a GET.
    OutsideServiceStandIn::callServer(
        httpMethod == "POST", url, pairs,
        [url, delegate = std::move(delegate)](std::optional<int> status, const Value& body) {
            auto receiver = delegate.lock();
            // The delegate is held weakly: an answer that comes after it is gone is dropped.
            if (!receiver) return;
            if (status == 200 && body.isDictionary() && !body.dictionary().contains("error_code")) {
                receiver->didFinishLoadingWithResult(url, body);
                return;
            }
            Dictionary information{{"httpStatus", status.value_or(0)}};
            // The body is nil when no answer came or it was not JSON, and "error" is then left
            // out.
            if (!body.isNil()) information.set("error", body);
            receiver->didFailWithError(url, information);
        });
}

}  // namespace platform
