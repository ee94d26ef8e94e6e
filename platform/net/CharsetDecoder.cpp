#include "platform/net/CharsetDecoder.h"

#include <iconv.h>

#include <cerrno>

#include "platform/foundation/Text.h"

namespace platform {
namespace {

std::string latin1ToUtf8(const Bytes& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::uint8_t byte : bytes) {
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::optional<std::string> convert(const Bytes& bytes, const std::string& charset) {
    iconv_t converter = iconv_open("UTF-8", charset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string text(bytes.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    std::size_t inLeft = bytes.size();
    std::size_t used = 0;
    bool ok = true;
    while (inLeft > 0) {
        char* out = text.data() + used;
        std::size_t outLeft = text.size() - used;
        std::size_t rc = iconv(converter, &in, &inLeft, &out, &outLeft);
        used = text.size() - outLeft;
        if (rc != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) {
            text.resize(text.size() * 2);
        } else {  // EILSEQ, or EINVAL for a sequence cut off at the end
            ok = false;
            break;
        }
    }
    iconv_close(converter);
    if (!ok) return std::nullopt;
    text.resize(used);
    return text;
}

}  // namespace

std::string charsetOfContentType(std::string_view contentType) {
    for (const std::string& part : split(contentType, ";")) {
        std::string parameter = trimmed(part);
        if (!hasPrefix(lowercased(parameter), "charset=")) continue;
        std::string value = trimmed(std::string_view(parameter).substr(8));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return lowercased(value);
    }
    return {};
}

std::optional<std::string> decodeText(const Bytes& bytes, std::string_view charset) {
    std::string name = lowercased(charset);
    if (name.empty() || name == "iso-8859-1" || name == "latin1" || name == "iso_8859-1") return latin1ToUtf8(bytes);
    // GB2312 pages routinely carry GBK characters; GBK is its superset.
    if (name == "gb2312") name = "gbk";
    return convert(bytes, name);
}

}  // namespace platform
