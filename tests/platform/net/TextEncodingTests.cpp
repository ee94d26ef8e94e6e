// Web encodings: labels read as browsers read them, each encoding decoded through the right
// decoder, and invalid bytes as U+FFFD without losing what follows them.
#include "platform/net/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

std::string decoded(const char* label, std::string_view bytes) {
    auto encoding = TextEncoding::forLabel(label);
    EXPECT_TRUE(encoding) << label;
    return encoding ? encoding->decode(bytes) : std::string();
}

}  // namespace

TEST(TextEncoding, LabelsNameTheEncodingsBrowsersMapThemTo) {
    const std::pair<const char*, const char*> cases[] = {
        {"utf-8", "UTF-8"},
        {" UTF8\t\n", "UTF-8"},
        {"gb2312", "GBK"},
        {"GBK", "GBK"},
        {"x-gbk", "GBK"},
        {"gb18030", "gb18030"},
        {"big5", "Big5"},
        {"big5-hkscs", "Big5"},
        {"iso-8859-1", "windows-1252"},
        {"Latin1", "windows-1252"},
        {"us-ascii", "windows-1252"},
        {"shift_jis", "Shift_JIS"},
        {"utf-16", "UTF-16LE"},
        {"iso-2022-kr", "replacement"},
        // Labels browsers do not know, iconv's included.
        {"utf-7", nullptr},
        {"gbk//translit", nullptr},
        {"utf-8 gbk", nullptr},
        {"replacement", nullptr},
        {"", nullptr},
    };
    for (const auto& [label, name] : cases) {
        auto encoding = TextEncoding::forLabel(label);
        if (name)
            EXPECT_TRUE(encoding && std::string(encoding->name()) == name) << "label " << label;
        else
            EXPECT_FALSE(encoding) << "label " << label << " gave " << encoding->name();
    }
}

// One character each that only the right charset table gives: a wrong name for iconv would
// decode it as something else.
TEST(TextEncoding, EachEncodingDecodesThroughItsOwnTable) {
    const std::tuple<const char*, std::string_view, const char*> cases[] = {
        {"ibm866", "\x80", "А"},
        {"iso-8859-2", "\xA1", "Ą"},
        {"iso-8859-3", "\xA1", "Ħ"},
        {"iso-8859-4", "\xA1", "Ą"},
        {"iso-8859-5", "\xB0", "А"},
        {"iso-8859-6", "\xC7", "ا"},
        {"iso-8859-7", "\xC1", "Α"},
        {"iso-8859-8", "\xE0", "א"},
        {"iso-8859-8-i", "\xE0", "א"},
        {"iso-8859-10", "\xA1", "Ą"},
        {"iso-8859-13", "\xA1", "”"},
        {"iso-8859-14", "\xA1", "Ḃ"},
        {"iso-8859-15", "\xA4", "€"},
        {"iso-8859-16", "\xA4", "€"},
        {"koi8-r", "\xC1", "а"},
        {"koi8-u", "\xA4", "є"},
        {"macintosh", "\x80", "Ä"},
        {"windows-874", "\xA1", "ก"},
        {"windows-1250", "\x8A", "Š"},
        {"windows-1251", "\xC0", "А"},
        {"windows-1252", "\x80\x93\x94\xE9", "€“”é"},
        {"windows-1253", "\xC1", "Α"},
        {"windows-1254", "\xD0", "Ğ"},
        {"windows-1255", "\xE0", "א"},
        {"windows-1256", "\xC7", "ا"},
        {"windows-1257", "\xC0", "Ą"},
        {"windows-1258", "\xC3", "Ă"},
        {"x-mac-cyrillic", "\x80", "А"},
        {"gbk", "\xD6\xD0\xCE\xC4", "中文"},
        {"gb18030", "\x94\x39\xFC\x36", "😀"},
        {"big5", "\xA4\xA4\xA4\xE5", "中文"},
        {"big5", "\x88\x62", "Ê̄"},  // a Hong Kong character
        {"euc-jp", "\xC6\xFC", "日"},
        {"iso-2022-jp", "\x1B$BF|\x1B(B", "日"},
        {"shift_jis", "\x93\xFA", "日"},
        {"euc-kr", "\xC7\xD1", "한"},
        {"utf-16le", std::string_view("A\0\x2D\x4E", 4), "A中"},
        {"utf-16be", std::string_view("\0A\xD8\x3D\xDE\x00", 6), "A😀"},
        {"x-user-defined", "a\x80", "a\xEF\x9E\x80"},
        {"utf-8", "中文", "中文"},
    };
    for (const auto& [label, bytes, text] : cases) EXPECT_EQ(decoded(label, bytes), text) << label;
}

TEST(TextEncoding, InvalidBytesAreOneReplacementEachAndTheRestDecodes) {
    const std::tuple<const char*, std::string_view, const char*> cases[] = {
        {"utf-8",
         "a\xFF"
         "b",
         "a�b"},
        {"utf-8", "\xE4\xB8x", "�x"},           // cut short: one for the start it had
        {"utf-8", "\xC0\xAF", "��"},            // overlong
        {"utf-8", "\xED\xA0\x80", "���"},       // a surrogate
        {"utf-8", "\xF4\x90\x80\x80", "����"},  // past U+10FFFF
        {"utf-8", "文\xF0\x9F\x98", "文�"},     // cut off at the end
        {"gbk", "\xD6\xD0\xFF\xCE\xC4", "中�文"},
        {"gbk", "a\xD6", "a�"},           // cut off at the end
        {"gbk", "\x80", "€"},             // as Windows' code page reads it
        {"gb18030", "\x81\x30<", "�0<"},  // a four-byte start, then markup
        {"big5", "\xA4\xA4\xFF\xA4\xE5", "中�文"},
        {"big5", "\xA4<p>", "�<p>"},
        {"shift_jis", "\x93\xFA\xA0", "日�"},
        {"euc-kr", "\xC7\xD1\xFF", "한�"},
        {"utf-16le",
         std::string_view("A\0\x00\xD8"
                          "B\0",
                          6),
         "A�B"},                                          // half a pair alone
        {"utf-16le", std::string_view("A\0B", 3), "A�"},  // an odd byte at the end
        {"windows-1252", "\x81", "\xC2\x81"},             // unassigned: its C1 control
        {"iso-2022-kr", "\x1B$)C\x0E!!", "�"},            // the whole text
        {"iso-2022-kr", "", ""},
    };
    for (const auto& [label, bytes, text] : cases) EXPECT_EQ(decoded(label, bytes), text) << label << " " << text;
}
