// Which encoding a page is read in: its byte-order mark, its answer's charset, a <meta>
// among its first bytes, UTF-8; and the meta prescan as browsers run it.
#include "platform/ui/WebPageCharset.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/MetaCharsetPrescan.h"

using namespace platform;

namespace {

// One page and what should be read from it. The expected mark length is the number of leading
// bytes that belong to the mark, 0 when there is none.
struct SniffCase {
    const char* what;
    const char* contentType;
    WebPageMarkup markup;
    // A std::string, because the UTF-16 rows contain zero bytes. Those rows also pass their
    // length, as a plain literal would be cut at the first zero.
    std::string bytes;
    const char* encoding;
    std::size_t byteOrderMarkLength;
};

}  // namespace

TEST(WebPageCharset, TheMarkTheAnswersCharsetAMetaAndUtf8ComeInThatOrder) {
    const auto html = WebPageMarkup::Html;
    // Several rows name two encodings at once to show which wins: a mark beats the answer's
    // charset, and that beats a meta. A charset that is not known counts as absent, so the meta is
    // used after all. Names are compared in their resolved form, so "GB2312" comes out as "GBK".
    const SniffCase cases[] = {
        {"a UTF-8 mark", "text/html", html, "\xEF\xBB\xBF<p>", "UTF-8", 3},
        {"the mark over the answer's charset", "text/html; charset=iso-8859-1", html, "\xEF\xBB\xBF<p>", "UTF-8", 3},
        {"a UTF-16 mark", "text/html; charset=gbk", html, std::string("\xFF\xFE<\0", 4), "UTF-16LE", 2},
        {"a big-endian mark", "text/html", html, std::string("\xFE\xFF\0<", 4), "UTF-16BE", 2},
        {"the answer's charset over a meta", "text/html; charset=\"GB2312\"", html, "<meta charset=big5>", "GBK", 0},
        {"the answer naming UTF-16", "text/html; charset=utf-16be", html, std::string("\0<", 2), "UTF-16BE", 0},
        {"an unknown charset names nothing", "text/html; charset=x-no-such", html, "<meta charset=big5>", "Big5", 0},
        {"a meta charset", "text/html", html, "<head><meta charset=\"gbk\">", "GBK", 0},
        {"nothing named", "text/html", html, "<p>页</p>", "UTF-8", 0},
        {"no type at all", "", html, "<meta charset=gbk>", "GBK", 0},
        {"plain text has no meta", "text/plain", WebPageMarkup::PlainText, "<meta charset=gbk>", "UTF-8", 0},
        {"plain text's charset", "text/plain; charset=big5", WebPageMarkup::PlainText, "a", "Big5", 0},
    };
    for (const auto& c : cases) {
        WebPageEncoding sniffed = sniffWebPageEncoding(c.bytes, c.contentType, c.markup);
        EXPECT_STREQ(sniffed.encoding.name(), c.encoding) << c.what;
        EXPECT_EQ(sniffed.byteOrderMarkLength, c.byteOrderMarkLength) << c.what;
    }
}

TEST(WebPageCharset, AMetaIsFoundAsBrowsersPrescanTheFirstBytes) {
    // A null encoding means that the scan finds nothing; it does not fall back to UTF-8 itself. In
    // the row padded with spaces, the 18-byte tag starts 10 bytes before the scan limit, so it is
    // cut off and must not count. An unknown charset attribute still outweighs a good content
    // attribute in its own tag, but a later tag can supply the answer.
    const std::pair<std::string, const char*> cases[] = {
        {"<meta charset=\"gbk\">", "GBK"},
        {"<META CHARSET=GBK>", "GBK"},
        {"<meta charset='big5'/>", "Big5"},
        {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=GBK\">", "GBK"},
        {"<meta content='text/html;charset=big5' http-equiv=content-type>", "Big5"},
        {"<meta http-equiv=content-type content=\"text/html; charset = 'gbk'\">", "GBK"},
        {"<meta content=\"text/html; charset=gbk\">", nullptr},  // content without the pragma
        {"<meta http-equiv=\"refresh\" content=\"0; charset=gbk\">", nullptr},
        {"<meta charset=\"no-such\"><meta charset=gbk>", "GBK"},  // the next one counts
        {"<meta charset=gbk charset=big5>", "GBK"},               // the first of two attributes
        {"<meta charset=utf-16>", "UTF-8"},                       // the bytes so far were ASCII
        {"<meta charset=x-user-defined>", "windows-1252"},
        // A charset attribute outweighs a content attribute, wherever it stands.
        {"<meta charset=no-such http-equiv=content-type content='text/html; charset=gbk'>", nullptr},
        {"<meta http-equiv=content-type content='text/html; charset=gbk' charset=big5>", "Big5"},
        {"<!-- <meta charset=gbk> --><p>", nullptr},
        {"<!--><meta charset=gbk>", "GBK"},  // a comment ended by its own dashes
        {"<div title=\"<meta charset=gbk>\"><p>", nullptr},
        {"<!DOCTYPE html><html lang=zh><head><title>页</title><meta charset=gbk>", "GBK"},
        {"<metacharset=gbk>", nullptr},
        {"<meta charset=gbk", nullptr},  // cut off
        {std::string(MetaCharsetPrescan::kPrescanBytes - 10, ' ') + "<meta charset=gbk>", nullptr},
        {"<?xml version=\"1.0\" encoding=\"gbk\"?><html>", "GBK"},
        {"<?xml version=\"1.0\"?><p>encoding=\"gbk\"</p>", nullptr},
        {"", nullptr},
    };
    for (const auto& [page, encoding] : cases) {
        auto found = MetaCharsetPrescan::encodingOf(page);
        // In the null case the message reads the name through found, which is fine because gtest
        // evaluates a streamed message only when the check fails, and then found holds a value.
        if (encoding)
            EXPECT_TRUE(found && std::string(found->name()) == encoding) << page;
        else
            EXPECT_FALSE(found) << page << " gave " << found->name();
    }
}

TEST(WebPageCharset, APageAlwaysHasItsTextWithoutItsMark) {
    // In the first row 0xFF starts no valid GBK pair, so it becomes one replacement character and
    // decoding picks up again at the next pair. In the third the UTF-8 mark overrules the answer's
    // charset and is dropped from the text. In the last, bytes 0x93 and 0x94 become curly quotes
    // because latin1 is read as windows-1252.
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"text/html", "<meta charset=gbk><p>\xD6\xD0\xFF\xCE\xC4</p>", "<meta charset=gbk><p>中�文</p>"},
        {"text/html; charset=utf-8", "<p>坏\xFF字</p>", "<p>坏�字</p>"},
        {"text/html; charset=iso-8859-1", "\xEF\xBB\xBF<p>页</p>", "<p>页</p>"},
        {"text/html; charset=latin1", "<p>\x93\xE9\x94</p>", "<p>“é”</p>"},
    };
    // The whole text is compared, so a mark left at the front or a character lost after a bad byte
    // would both show.
    for (const auto& [contentType, bytes, text] : cases)
        EXPECT_EQ(webPageText(bytes, contentType, WebPageMarkup::Html), text) << contentType;
}
