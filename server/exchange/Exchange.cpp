/*
 * Answers parameter lookups straight from the request, keeping no copy itself.
 */
#include "server/exchange/Exchange.h"

#include <httplib.h>

namespace server {

std::string Exchange::param(const std::string& name) const {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

}  // namespace server
