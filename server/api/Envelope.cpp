/*
 * Builds the answers that the request handlers return. The longer success extends the shorter one,
 * and failure keeps the same keys with null data, so a reader finds one shape in either case.
 */
#include "server/api/Envelope.h"

namespace server::envelope {

using platform::Dictionary;
using platform::Value;

Dictionary success(Value data, std::int64_t num) {
    return Dictionary{{"error", Dictionary{{"code", 0}, {"msg", ""}}}, {"data", std::move(data)}, {"num", num}};
}

Dictionary success(Value data, std::int64_t num, Dictionary config) {
    Dictionary answer = success(std::move(data), num);
    answer.set("config", std::move(config));
    return answer;
}

Dictionary failure(int code, const std::string& message) {
    return Dictionary{{"error", Dictionary{{"code", code}, {"msg", message}}}, {"data", Value::null()}, {"num", 0}};
}

}  // namespace server::envelope
