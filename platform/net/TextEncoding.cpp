/*
 * Turns an encoding label into a row of a fixed table and decodes bytes to UTF-8 as that row says.
 * forLabel trims and lowercases the label, then searches the rows; the TextEncoding it returns
 * holds just the row's index, which name, decode and the is... queries look up again. decode hands
 * the bytes to one of the decoders of TextDecoding.h, picked by the row's Decoder value. The table
 * is constant, so nothing here changes after start-up.
 */
#include "platform/net/TextEncoding.h"

#include <cstdint>
#include <iterator>

#include "platform/foundation/Text.h"
#include "platform/net/TextDecoding.h"

namespace platform {
namespace {

// How decode treats a row. Gb18030 goes through iconv as Iconv does, but is a value of its own
// because it also needs gb18030StrayByte.
enum class Decoder { Utf8, Utf16BigEndian, Utf16LittleEndian, Windows1252, UserDefined, Replacement, Gb18030, Iconv };

// One row of the table. Rows may share a charset and still be different encodings: GBK and gb18030
// decode alike, yet have different names and compare unequal, since equality is that of the index.
struct Encoding {
    const char* name;
    Decoder decoder;
    // Must be set for Iconv and Gb18030 rows, since decode passes it on unchecked; null in the
    // others.
    const char* iconvName;  // the system's name of the charset, for those iconv decodes
    // In lower case, because forLabel lowercases what it looks for, and with single blanks
    // between. Where a list is split over two literals, the first must end in a blank, or two
    // labels would join into one.
    const char* labels;     // separated by blanks
};

// The encodings of the web and their labels, as browsers map them. Where browsers read a
// legacy charset as its superset, iconv is given the superset: Big5 with the Hong Kong
// characters, Shift_JIS and EUC-KR as Windows extends them.
constexpr Encoding kEncodings[] = {
    {"UTF-8", Decoder::Utf8, nullptr, "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8"},
    {"IBM866", Decoder::Iconv, "IBM866", "866 cp866 csibm866 ibm866"},
    {"ISO-8859-2", Decoder::Iconv, "ISO-8859-2",
     "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2"},
    {"ISO-8859-3", Decoder::Iconv, "ISO-8859-3",
     "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3"},
    {"ISO-8859-4", Decoder::Iconv, "ISO-8859-4",
     "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4"},
    {"ISO-8859-5", Decoder::Iconv, "ISO-8859-5",
     "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 iso_8859-5:1988"},
    {"ISO-8859-6", Decoder::Iconv, "ISO-8859-6",
     "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e iso-8859-6-i "
     "iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987"},
    {"ISO-8859-7", Decoder::Iconv, "ISO-8859-7",
     "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 iso_8859-7 "
     "iso_8859-7:1987 sun_eu_greek"},
    {"ISO-8859-8", Decoder::Iconv, "ISO-8859-8",
     "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 iso_8859-8 "
     "iso_8859-8:1988 visual"},
    {"ISO-8859-8-I", Decoder::Iconv, "ISO-8859-8", "csiso88598i iso-8859-8-i logical"},
    {"ISO-8859-10", Decoder::Iconv, "ISO-8859-10", "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6"},
    {"ISO-8859-13", Decoder::Iconv, "ISO-8859-13", "iso-8859-13 iso8859-13 iso885913"},
    {"ISO-8859-14", Decoder::Iconv, "ISO-8859-14", "iso-8859-14 iso8859-14 iso885914"},
    {"ISO-8859-15", Decoder::Iconv, "ISO-8859-15", "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9"},
    {"ISO-8859-16", Decoder::Iconv, "ISO-8859-16", "iso-8859-16"},
    {"KOI8-R", Decoder::Iconv, "KOI8-R", "cskoi8r koi koi8 koi8-r koi8_r"},
    {"KOI8-U", Decoder::Iconv, "KOI8-U", "koi8-ru koi8-u"},
    {"macintosh", Decoder::Iconv, "MACINTOSH", "csmacintosh mac macintosh x-mac-roman"},
    {"windows-874", Decoder::Iconv, "CP874", "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874"},
    {"windows-1250", Decoder::Iconv, "CP1250", "cp1250 windows-1250 x-cp1250"},
    {"windows-1251", Decoder::Iconv, "CP1251", "cp1251 windows-1251 x-cp1251"},
    {"windows-1252", Decoder::Windows1252, nullptr,
     "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 iso88591 iso_8859-1 "
     "iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252"},
    {"windows-1253", Decoder::Iconv, "CP1253", "cp1253 windows-1253 x-cp1253"},
    {"windows-1254", Decoder::Iconv, "CP1254",
     "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 latin5 "
     "windows-1254 x-cp1254"},
    {"windows-1255", Decoder::Iconv, "CP1255", "cp1255 windows-1255 x-cp1255"},
    {"windows-1256", Decoder::Iconv, "CP1256", "cp1256 windows-1256 x-cp1256"},
    {"windows-1257", Decoder::Iconv, "CP1257", "cp1257 windows-1257 x-cp1257"},
    {"windows-1258", Decoder::Iconv, "CP1258", "cp1258 windows-1258 x-cp1258"},
    {"x-mac-cyrillic", Decoder::Iconv, "MAC-CYRILLIC", "x-mac-cyrillic x-mac-ukrainian"},
    {"GBK", Decoder::Gb18030, "GB18030",
     "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk"},
    {"gb18030", Decoder::Gb18030, "GB18030", "gb18030"},
    {"Big5", Decoder::Iconv, "BIG5-HKSCS", "big5 big5-hkscs cn-big5 csbig5 x-x-big5"},
    {"EUC-JP", Decoder::Iconv, "EUC-JP", "cseucpkdfmtjapanese euc-jp x-euc-jp"},
    {"ISO-2022-JP", Decoder::Iconv, "ISO-2022-JP", "csiso2022jp iso-2022-jp"},
    {"Shift_JIS", Decoder::Iconv, "CP932", "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis"},
    {"EUC-KR", Decoder::Iconv, "CP949",
     "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 ksc_5601 windows-949"},
    {"replacement", Decoder::Replacement, nullptr, "csiso2022kr hz-gb-2312 iso-2022-cn iso-2022-cn-ext iso-2022-kr"},
    {"UTF-16BE", Decoder::Utf16BigEndian, nullptr, "unicodefffe utf-16be"},
    {"UTF-16LE", Decoder::Utf16LittleEndian, nullptr,
     "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16 utf-16le"},
    {"x-user-defined", Decoder::UserDefined, nullptr, "x-user-defined"},
};

// Browsers read the byte 0x80 of GBK and gb18030 as the euro sign, as Windows' code page
// 936 does; iconv's GB18030 refuses it.
char32_t gb18030StrayByte(std::uint8_t byte) { return byte == 0x80 ? 0x20AC : 0; }

// Compares whole labels, so "utf" does not match "utf-8". Looking for "cp866" in "866 cp866
// csibm866 ibm866", the first round cuts off "866" and the second finds "cp866". An empty label
// matches no row, as the lists have no empty pieces.
bool hasLabel(const Encoding& encoding, std::string_view label) {
    for (std::string_view labels = encoding.labels; !labels.empty();) {
        std::size_t end = labels.find(' ');
        if (labels.substr(0, end) == label) return true;
        // After the last label find gives npos, and npos + 1 would wrap to 0 and keep that label
        // in hand for ever; the empty view ends the loop instead.
        labels = end == std::string_view::npos ? std::string_view() : labels.substr(end + 1);
    }
    return false;
}

// Blanks as the web counts them: tab, line feed, form feed, carriage return and space.
std::string_view withoutWebBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = "\t\n\f\r ";
    std::size_t start = text.find_first_not_of(kBlanks);
    // Nothing but blanks: the empty view, which forLabel then finds in no row.
    if (start == std::string_view::npos) return {};
    // For a space, a tab, "UTF-8" and a line feed, start is 2 and the last non-blank is at 6, so
    // the length is 6 - 2 + 1 = 5. The result points into the caller's text.
    return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

}  // namespace

// The first row with the label wins. " GB2312 " becomes "gb2312" and gives the GBK row.
std::optional<TextEncoding> TextEncoding::forLabel(std::string_view label) {
    std::string wanted = lowercased(withoutWebBlanks(label));
    for (std::size_t index = 0; index < std::size(kEncodings); ++index)
        if (hasLabel(kEncodings[index], wanted)) return TextEncoding(index);
    return std::nullopt;
}

// These four dereference the result unchecked, so their labels must stay in the table.
TextEncoding TextEncoding::utf8() { return *forLabel("utf-8"); }
TextEncoding TextEncoding::utf16BigEndian() { return *forLabel("utf-16be"); }
TextEncoding TextEncoding::utf16LittleEndian() { return *forLabel("utf-16le"); }
TextEncoding TextEncoding::windows1252() { return *forLabel("windows-1252"); }

// The name of the row, not the label asked for: forLabel("latin1") gives "windows-1252". The
// pointer stays valid for the whole run.
const char* TextEncoding::name() const { return kEncodings[index_].name; }

bool TextEncoding::isUtf16() const {
    Decoder decoder = kEncodings[index_].decoder;
    return decoder == Decoder::Utf16BigEndian || decoder == Decoder::Utf16LittleEndian;
}

bool TextEncoding::isUserDefined() const { return kEncodings[index_].decoder == Decoder::UserDefined; }

// The row alone decides; the bytes are not examined to choose another encoding.
std::string TextEncoding::decode(std::string_view bytes) const {
    const Encoding& encoding = kEncodings[index_];
    switch (encoding.decoder) {
        case Decoder::Utf8: return utf8Replacing(bytes);
        case Decoder::Utf16BigEndian: return utf16Replacing(bytes, true);
        case Decoder::Utf16LittleEndian: return utf16Replacing(bytes, false);
        case Decoder::Windows1252: return windows1252ToUtf8(bytes);
        case Decoder::UserDefined: return userDefinedToUtf8(bytes);
        // The three bytes are U+FFFD in UTF-8. Empty input stays empty, as there is nothing to
        // replace.
        case Decoder::Replacement: return bytes.empty() ? std::string() : std::string("\xEF\xBF\xBD");
        case Decoder::Gb18030:
        case Decoder::Iconv: {
            // The stray-byte function is asked only about bytes iconv refuses. In a GBK text 0x41
            // 0x80 0x42 gives "A", the euro sign and "B"; for another refused byte the function
            // returns 0, which leaves U+FFFD.
            auto text = iconvReplacing(bytes, encoding.iconvName,
                                       encoding.decoder == Decoder::Gb18030 ? gb18030StrayByte : nullptr);
            // A system whose iconv lacks the charset knows it no more than an unknown label.
            return text ? *text : utf8Replacing(bytes);
        }
    }
    // Each case above returns; this gives a result for a value outside the enumeration.
    return utf8Replacing(bytes);
}

}  // namespace platform
