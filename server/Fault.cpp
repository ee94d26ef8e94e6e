#include "server/Fault.h"

namespace server {

std::string Fault::name(Kind kind) {
    switch (kind) {
        case Kind::HtmlPage: return "html-page";
        case Kind::MissingNum: return "missing-num";
        case Kind::ErrorCode: return "error-code";
        case Kind::Delay: return "delay";
        case Kind::DropConnection: return "drop-connection";
        case Kind::Throttle: return "throttle";
        case Kind::IgnoreRange: return "ignore-range";
        case Kind::NotFound: return "not-found";
    }
    return "unknown";
}

}  // namespace server
