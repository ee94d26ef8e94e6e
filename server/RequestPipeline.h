#pragma once
// The way every request goes through the server: it is recorded in the request log, an
// armed fault may answer in its place (or change, slow or cut the real answer), and the
// route's handler answers otherwise.

#include <functional>

#include "server/exchange/Exchange.h"
#include "server/FaultInjector.h"
#include "server/exchange/HttpForward.h"
#include "server/RequestLog.h"
#include "server/support/StopSignal.h"

namespace server {

using RouteHandler = std::function<void(Exchange&)>;

class RequestPipeline {
public:
    RequestPipeline(FaultInjector& faults, RequestLog& log, const StopSignal& stopping)
        : faults_(faults), log_(log), stopping_(stopping) {}

    HttpHandler wrap(RouteHandler handler) const;

    // The request type: "type" of the signed "json" parameters, else the "type" query pair.
    static std::string typeOf(const httplib::Request& request);

private:
    void serve(const httplib::Request& request, httplib::Response& response, const RouteHandler& handler) const;
    // True when the fault answered in place of the handler.
    bool answerInstead(const Fault& fault, Exchange& exchange) const;
    void alterAnswer(const Fault& fault, Exchange& exchange) const;
    void throttleBody(httplib::Response& response, std::size_t bytesPerSecond) const;

    FaultInjector& faults_;
    RequestLog& log_;
    const StopSignal& stopping_;
};

}  // namespace server
