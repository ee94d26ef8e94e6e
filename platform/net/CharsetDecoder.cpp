/*
 * Reads the charset name out of a Content-Type value and converts a body by it; the empty name
 * given when none is declared selects Latin-1.
 */
#include "platform/net/CharsetDecoder.h"

#include "platform/foundation/Text.h"
#include "platform/net/TextDecoding.h"

namespace platform {

std::string charsetOfContentType(std::string_view contentType) {
    for (const std::string& part : split(contentType, ";")) {
        std::string parameter = trimmed(part);
        if (!hasPrefix(lowercased(parameter), "charset=")) continue;
        std::string value = trimmed(std::string_view(parameter).substr(8));
        // The size check keeps front() off an empty value and leaves a lone quote as it is.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return lowercased(value);
    }
    return {};
}

std::optional<std::string> decodeText(const Bytes& bytes, std::string_view charset) {
    std::string name = lowercased(charset);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (name.empty() || name == "iso-8859-1" || name == "latin1" || name == "iso_8859-1") return latin1ToUtf8(text);
    // GB2312 pages routinely carry GBK characters; GBK is its superset.
    if (name == "gb2312") name = "gbk";
    // The name goes on as a null-terminated string, which the lowercased copy guarantees and a
    // string_view does not.
    return iconvStrict(text, name.c_str());
}

}  // namespace platform
