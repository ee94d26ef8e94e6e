#pragma once
// How a page's bytes become its text, as browsers read them. The encoding is the first
// found of: a byte-order mark (UTF-8, UTF-16 in either byte order), the charset of the
// answer's Content-Type, for HTML a <meta> among the page's first bytes
// (MetaCharsetPrescan), and UTF-8. A label browsers do not know names nothing, and the next
// rule decides. The mark goes before the header, as in browsers: it is in the page's own
// bytes, where a server's charset is often one default given to every page it sends.
// Bytes invalid in the encoding read as U+FFFD, so a page always has its text, valid UTF-8.
//
// The API's answers keep their own rule (CharsetDecoder): a web page is not an answer.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/net/TextEncoding.h"

namespace platform {

enum class WebPageMarkup { Html, PlainText };

struct WebPageEncoding {
    TextEncoding encoding;
    std::size_t byteOrderMarkLength = 0;  // the bytes of a mark at the start, not text
};

WebPageEncoding sniffWebPageEncoding(std::string_view bytes, std::string_view contentType, WebPageMarkup markup);

// The page's text in UTF-8, without its byte-order mark.
std::string webPageText(std::string_view bytes, std::string_view contentType, WebPageMarkup markup);

}  // namespace platform
