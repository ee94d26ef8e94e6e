#include "app/services/AnswerSizeLimit.h"

namespace tavo {
using platform::Value;

bool AnswerSizeLimit::fits(const Value& answer) {
    std::size_t values = 0, textBytes = 0;
    return fits(answer, values, textBytes);
}

bool AnswerSizeLimit::fits(const Value& value, std::size_t& values, std::size_t& textBytes) {
    if (++values > kMaxKeptValues) return false;
    if (value.isText()) return (textBytes += value.text().size()) <= kMaxKeptTextBytes;
    if (value.isArray()) {
        for (const Value& item : value.array())
            if (!fits(item, values, textBytes)) return false;
    } else if (value.isDictionary()) {
        for (const auto& [key, item] : value.dictionary())
            if (!fits(item, values, textBytes)) return false;
    }
    return true;
}

}  // namespace tavo
