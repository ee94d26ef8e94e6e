/*
 * Turns an HTTP exchange into a handler's answer: the JSON parameters are parsed into a request,
 * noted in the exchange's record, checked, and passed to the handler registered for their type.
 * Refusals are ordinary envelopes too, so handle() sends both the same way.
 */
#include "server/api/ApiRouter.h"

#include <httplib.h>

#include "platform/foundation/Json.h"
#include "server/exchange/Replies.h"
#include "server/api/Envelope.h"
#include "server/exchange/RequestSignature.h"

namespace server {

const char* ApiRouter::path(Endpoint endpoint) {
    switch (endpoint) {
        case Endpoint::Cached: return "/api/api.mainTavo.php";
        case Endpoint::Public: return "/api/api.client_public.php";
        case Endpoint::App: return "/api/api.app.php";
    }
    return "";
}

void ApiRouter::add(const std::string& type, Endpoint endpoint, Handler handler) {
    // Adding a type again replaces its row, so a type is served at one endpoint only.
    routes_[type] = Route{endpoint, std::move(handler)};
}

void ApiRouter::handle(Exchange& exchange, Endpoint endpoint) const {
    replies::json(exchange.response, answer(exchange, endpoint), exchange.baseUrl);
}

platform::Value ApiRouter::answer(Exchange& exchange, Endpoint endpoint) const {
    auto parsed = platform::json::parse(exchange.param("json"));
    if (!parsed || !parsed->isDictionary()) return envelope::failure(envelope::kBadJson, "参数错误");

    ApiRequest request;
    // Must come first: the text() calls below read from these parameters.
    request.params = parsed->dictionary();
    request.type = request.text("type");
    request.userHex = request.text("user_hex");
    request.clientInfo = exchange.param("client_info");

    // Filled before the checks that follow, so a request refused for its signature, type or
    // endpoint still leaves its details in the record. One whose JSON does not parse leaves none
    // of these.
    RequestRecord& record = exchange.record;
    record.params = request.params;
    record.type = request.type;
    record.userHex = request.userHex;
    record.signatureValid = RequestSignature::verify(request.params, salt_);

    if (!*record.signatureValid) return envelope::failure(envelope::kBadSignature, "签名错误");
    if (request.type.empty()) return envelope::failure(envelope::kMissingType, "缺少请求类型");
    auto route = routes_.find(request.type);
    if (route == routes_.end()) return envelope::failure(envelope::kUnknownType, "未知的请求类型");
    if (route->second.endpoint != endpoint) return envelope::failure(envelope::kWrongEndpoint, "请求地址错误");
    return route->second.handler(request);
}

}  // namespace server
