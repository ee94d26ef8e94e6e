#pragma once
// The table from request type to handler behind the signed JSON endpoints. Each family of
// request types (home feed, videos, user lists, client services ...) adds its rows; later
// features add theirs the same way.
//
// Every request is checked in this order before its handler runs: "json" is a JSON object,
// its signature holds (salt "salts.api" of the configuration), it names a "type", the type
// is known, and it came to the endpoint that serves that type. A refused request gets an
// envelope with a non-zero code and a message.

#include <functional>
#include <map>
#include <string>

#include "platform/foundation/Value.h"
#include "server/exchange/Exchange.h"
#include "server/api/ApiRequest.h"

namespace server {

class ApiRouter {
public:
    enum class Endpoint { Cached, Public, App };
    using Handler = std::function<platform::Value(const ApiRequest&)>;

    static const char* path(Endpoint endpoint);

    explicit ApiRouter(std::string salt) : salt_(std::move(salt)) {}
    void add(const std::string& type, Endpoint endpoint, Handler handler);
    bool knows(const std::string& type) const { return routes_.count(type) != 0; }
    void handle(Exchange& exchange, Endpoint endpoint) const;

private:
    struct Route {
        Endpoint endpoint;
        Handler handler;
    };
    platform::Value answer(Exchange& exchange, Endpoint endpoint) const;

    std::string salt_;
    std::map<std::string, Route> routes_;  // filled before the server starts, then read-only
};

}  // namespace server
