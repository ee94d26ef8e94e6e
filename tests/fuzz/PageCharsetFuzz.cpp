// A page's bytes and its answer's Content-Type, as the web view reads them into text: the
// byte-order mark, the charset, the <meta> prescan and every decoder. Whatever they hold,
// the text is valid UTF-8, a page in UTF-8 that is already valid comes out as it went in,
// and no <meta> makes a page UTF-16 (the bytes it was found in were ASCII).
//
// The input's first byte chooses HTML or plain text and one more decoder to run over the
// page; its first line is the Content-Type, the rest the page.

#include <iterator>
#include <string>

#include "platform/ui/MetaCharsetPrescan.h"
#include "platform/ui/WebPageCharset.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Checked apart from the decoders' own code: each sequence decoded to its code point, which
// must take exactly as many bytes as it has and be a Unicode scalar value.
bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        auto lead = static_cast<std::uint8_t>(text[at]);
        std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 0;
        if (!length || at + length > text.size()) return false;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            auto next = static_cast<std::uint8_t>(text[at + i]);
            if (next >> 6 != 0x2) return false;
            c = c << 6 | (next & 0x3F);
        }
        std::size_t needed = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (needed != length || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        at += length;
    }
    return true;
}

// One label of each kind of decoder.
const char* const kLabels[] = {
    "utf-8", "utf-16le", "utf-16be",  "windows-1252", "x-user-defined", "iso-2022-kr", "gbk",        "gb18030",
    "big5",  "euc-jp",   "shift_jis", "iso-2022-jp",  "euc-kr",         "koi8-r",      "iso-8859-8", "macintosh",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    using tavo::fuzz::require;
    std::string_view input = tavo::fuzz::textOf(data, size);
    if (input.empty()) return 0;
    auto choice = static_cast<std::uint8_t>(input.front());
    input.remove_prefix(1);
    std::size_t lineEnd = input.find('\n');
    std::string_view contentType = lineEnd == std::string_view::npos ? std::string_view() : input.substr(0, lineEnd);
    std::string_view page = lineEnd == std::string_view::npos ? input : input.substr(lineEnd + 1);
    WebPageMarkup markup = choice & 1 ? WebPageMarkup::Html : WebPageMarkup::PlainText;

    WebPageEncoding sniffed = sniffWebPageEncoding(page, contentType, markup);
    std::string_view body = page.substr(sniffed.byteOrderMarkLength);
    std::string text = webPageText(page, contentType, markup);
    require(isValidUtf8(text), "a page's text is not valid UTF-8");
    if (sniffed.encoding == TextEncoding::utf8() && isValidUtf8(body))
        require(text == body, "a page in valid UTF-8 changed in decoding");

    auto named = MetaCharsetPrescan::encodingOf(page);
    require(!named || !named->isUtf16(), "a meta made the page UTF-16");

    auto other = TextEncoding::forLabel(kLabels[(choice >> 1) % std::size(kLabels)]);
    require(other && isValidUtf8(other->decode(page)), "a decoder gave text that is not valid UTF-8");
    return 0;
}
