/*
 * Tries the sources of an encoding in order and stops at the first that gives one, then cuts the
 * mark off and decodes the rest.
 */
#include "platform/ui/WebPageCharset.h"

#include <optional>

#include "platform/foundation/Text.h"
#include "platform/net/CharsetDecoder.h"
#include "platform/ui/MetaCharsetPrescan.h"

namespace platform {

namespace {

std::optional<WebPageEncoding> byteOrderMark(std::string_view bytes) {
    if (hasPrefix(bytes, "\xEF\xBB\xBF")) return WebPageEncoding{TextEncoding::utf8(), 3};
    if (hasPrefix(bytes, "\xFE\xFF")) return WebPageEncoding{TextEncoding::utf16BigEndian(), 2};
    if (hasPrefix(bytes, "\xFF\xFE")) return WebPageEncoding{TextEncoding::utf16LittleEndian(), 2};
    return std::nullopt;
}

}  // namespace

WebPageEncoding sniffWebPageEncoding(std::string_view bytes, std::string_view contentType, WebPageMarkup markup) {
    if (auto mark = byteOrderMark(bytes)) return *mark;
    // Only a mark sets a length: from here on it stays 0, and webPageText cuts nothing.
    if (auto declared = TextEncoding::forLabel(charsetOfContentType(contentType))) return {*declared};
    // Plain text skips this step: a meta tag in it is only text to show.
    if (markup == WebPageMarkup::Html)
        if (auto named = MetaCharsetPrescan::encodingOf(bytes)) return {*named};
    return {TextEncoding::utf8()};
}

std::string webPageText(std::string_view bytes, std::string_view contentType, WebPageMarkup markup) {
    WebPageEncoding sniffed = sniffWebPageEncoding(bytes, contentType, markup);
    return sniffed.encoding.decode(bytes.substr(sniffed.byteOrderMarkLength));
}

}  // namespace platform
