/*
 * Turns the bytes of an XML property list into a Value and a Value back into such bytes. Reading
 * moves one position forward through the document: markup between elements is skipped, a tag is
 * read, and a loop with its own stack of open containers attaches finished values to their
 * parents, while leaf elements go through text decoding and then a parser for their kind. Writing
 * walks the Value recursively and appends to one string. Both directions share the rules for
 * texts, dates, reals and nesting depth, and both report failure as a returned Error.
 */
#include "platform/foundation/XmlPlist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/PlistGuard.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Utf8.h"

namespace platform::xmlplist {
namespace {

// Refusals while reading carry code 1 and refusals while writing carry code 3, so the two
// directions stay distinguishable by number.
Error notAList(std::string what) { return Error{"plist", 1, "not a property list: " + std::move(what)}; }
Error cannotWrite(std::string what) { return Error{"plist", 3, "cannot write the property list: " + std::move(what)}; }

// Control characters other than tab, line feed and carriage return are refused, and so is
// malformed UTF-8. The reader asks this after decoding references and the writer before escaping,
// so both accept the same texts. An empty text passes the loop.
bool xmlCanHold(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    return utf8::isValid(text);
}

bool isXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Only the ends are trimmed; a blank inside stays and makes "1 2" fail as a number. The result is
// a view into the argument and must not outlive it.
std::string_view trimmedOfXmlBlanks(std::string_view text) {
    while (!text.empty() && isXmlBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isXmlBlank(text.back())) text.remove_suffix(1);
    return text;
}

// --- the calendar, proleptic Gregorian in UTC, on 64-bit day counts ---

constexpr std::int64_t kSecondsPerDay = 86'400;

// Days from 1970-01-01, negative before it. Years are counted from March so that the leap day
// falls at the end of a year. For 1970-01-01 the shifted year is 1969, era 4, year 369 of it and
// day 306 of that year, which gives 584388 + 135080 - 719468 = 0.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2;
    // Rounds down for negative years too: January of year 0 is shifted year -1, which must land in
    // era -1 as year 399. Plain division would give era 0 and a negative year within it.
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    std::int64_t yearOfEra = year - era * 400;
    // The fraction yields the days before a month counted from March: 0 for March, 31 for April,
    // 61 for May. January and February become months 10 and 11.
    std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

// A calendar date with month and day both counted from 1.
struct Civil {
    std::int64_t year;
    int month, day;
};

// The inverse of daysFromCivil, using the same March-based years and 400-year eras of 146,097
// days.
Civil civilFromDays(std::int64_t days) {
    days += 719'468;
    std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    std::int64_t dayOfEra = days - era * 146'097;
    // The corrections take out leap days before dividing by 365. On the last day of an era,
    // 146096, they give 146096 - 100 + 4 - 1 = 145999 and so year 399; without them the division
    // would give 400.
    std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    // Shifted month 0 is March, so 10 and 11 are January and February of the next calendar year,
    // which is why the line below adds one to the year for them. Day 0 comes out as shifted month
    // 10, day 1, year 1969 + 1.
    int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

// The month must already be known to lie in 1 to 12, since it indexes the table. February has 29
// days in 2000 but 28 in 1900.
int daysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The writable years, so every date written has the four-digit year readers expect.
const double kFirstWritable = static_cast<double>(daysFromCivil(1, 1, 1) * kSecondsPerDay);
// An exclusive bound: the last second of 9999 is still writable, and the first of 10000 is not.
const double kPastLastWritable = static_cast<double>(daysFromCivil(10'000, 1, 1) * kSecondsPerDay);

// Reads exactly `count` decimal digits, with no sign or blank allowed. On failure `out` may hold a
// partial number or be untouched, so it means something only when the result is true.
template <typename Number>
bool digitsAt(std::string_view text, std::size_t at, std::size_t count, Number& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = static_cast<Number>(out * 10 + (text[i] - '0'));
    }
    return true;
}

// "YYYY-MM-DDTHH:MM:SSZ", with an optional fraction of the second before the Z.
std::optional<Date> parseDate(std::string_view text) {
    std::int64_t year;
    int month, day, hour, minute, second;
    // The length test comes first because the fixed positions up to 16 are indexed directly after
    // it. 20 is the length of the form without a fraction.
    if (text.size() < 20 || !digitsAt(text, 0, 4, year) || text[4] != '-' || !digitsAt(text, 5, 2, month) ||
        text[7] != '-' || !digitsAt(text, 8, 2, day) || text[10] != 'T' || !digitsAt(text, 11, 2, hour) ||
        text[13] != ':' || !digitsAt(text, 14, 2, minute) || text[16] != ':' || !digitsAt(text, 17, 2, second) ||
        text.back() != 'Z')
        return std::nullopt;
    // The month is checked before daysInMonth uses it as an index. A leap second, written as 60,
    // is refused, and so is hour 24.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    double fraction = 0;
    // What stands between the seconds and the Z: empty in the plain form, ".25" for a time ending
    // in "05.25Z".
    std::string_view rest = text.substr(19, text.size() - 20);
    if (!rest.empty()) {
        // A fraction is a dot and one to nine digits; a lone dot is refused.
        if (rest.size() < 2 || rest.size() > 10 || rest[0] != '.') return std::nullopt;
        double scale = 0.1;
        for (char c : rest.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            fraction += (c - '0') * scale;
            scale /= 10;
        }
    }
    // The day count may be negative while the time of day and the fraction are added forwards, so
    // 1969-12-31T23:59:59.5Z is -86400 + 86399 + 0.5 = -0.5.
    std::int64_t seconds = daysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
    return Date{static_cast<double>(seconds) + fraction};
}

// Whole seconds only: the fraction is dropped by rounding down, so -0.5 is written as 23:59:59 on
// the last day of 1969. Nothing is returned for a date that cannot be written.
std::optional<std::string> formatDate(Date date) {
    double since1970 = std::floor(date.timeIntervalSince1970);
    // Both comparisons are false for NaN, so the negation catches it. The test must come before
    // the cast below, which is undefined for a double that does not fit, and it also keeps the
    // year within four digits.
    if (!(since1970 >= kFirstWritable && since1970 < kPastLastWritable)) return std::nullopt;  // NaN too
    auto seconds = static_cast<std::int64_t>(since1970);
    std::int64_t days = seconds / kSecondsPerDay, within = seconds % kSecondsPerDay;
    // Division truncates towards zero, so -1 second gives day 0 and -1 within it; the correction
    // makes that day -1 and 86399, the second before midnight.
    if (within < 0) {
        within += kSecondsPerDay;
        --days;
    }
    Civil civil = civilFromDays(days);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", static_cast<int>(civil.year), civil.month,
                  civil.day, static_cast<int>(within / 3600), static_cast<int>(within / 60 % 60),
                  static_cast<int>(within % 60));
    return std::string(text);
}

// --- numbers ---

std::optional<Value> parseInteger(std::string_view text) {
    // The sign is taken off before the base is chosen, so "-0x10" is -16. The rest is read as an
    // unsigned magnitude, which lets no second sign through: "--5" is refused.
    bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    int base = 10;
    // More than two characters are needed, so a bare "0x" is tried as decimal, stops at the x and
    // is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // The whole text must have been used; trailing characters and magnitudes past 64 bits are
    // refused rather than cut or clamped.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // A positive number up to 2^64 - 1 keeps its exact value through the unsigned constructor.
    if (!negative) return Value(static_cast<unsigned long long>(magnitude));
    constexpr std::uint64_t kMostNegative = std::uint64_t{1} << 63;
    if (magnitude > kMostNegative) return std::nullopt;
    // The magnitude 2^63 has no positive signed counterpart to negate, so the lowest integer is
    // named directly.
    return Value(
        static_cast<long long>(magnitude == kMostNegative ? INT64_MIN : -static_cast<std::int64_t>(magnitude)));
}

// `b` must consist of lower-case ASCII letters: setting the 0x20 bit folds only the characters of
// `a`.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != b[i]) return false;
    return true;
}

std::optional<double> parseReal(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    std::string_view unsigned_ = text;
    // from_chars takes no leading plus, so the sign is removed here and applied again at the end.
    if (!unsigned_.empty() && (unsigned_.front() == '-' || unsigned_.front() == '+')) unsigned_.remove_prefix(1);
    if (equalsIgnoringCase(unsigned_, "nan")) return std::nan("");
    if (equalsIgnoringCase(unsigned_, "inf") || equalsIgnoringCase(unsigned_, "infinity"))
        return negative ? -HUGE_VAL : HUGE_VAL;
    // After the named forms, only a digit or a dot may begin the number. This keeps a second minus
    // sign, which from_chars would accept, and its own spellings of infinity and NaN from getting
    // through.
    if (unsigned_.empty() || !((unsigned_[0] >= '0' && unsigned_[0] <= '9') || unsigned_[0] == '.'))
        return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), value);
    if (end != unsigned_.data() + unsigned_.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow and underflow; say which it was.
        bool tiny = unsigned_.find_first_of("123456789") == std::string_view::npos ||
                    unsigned_.find("e-") != std::string_view::npos || unsigned_.find("E-") != std::string_view::npos;
        value = tiny ? 0.0 : HUGE_VAL;
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// The counterpart of parseReal, which accepts the three names written here. For a finite number
// the shortest form reads back as the same double.
std::string formatReal(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    (void)error;  // 32 characters hold every double's shortest form
    return std::string(text, end);
}

// --- reading ---

// The document being read. The reader has no other way to reach it, and every way in counts
// the bytes it hands over or looks through: a byte read, a piece copied out, a prefix
// compared, a search. So the count covers all the reader does with the document, and a
// scan that runs on past what it should look at shows there, however it is written (a
// search, a loop over bytes, a search in a piece taken out).
class SearchedBytes {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    // Keeps a view, so the document's bytes must outlive this object and the pieces taken from it.
    explicit SearchedBytes(std::string_view bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    // There is no bounds check, so the caller tests the position first. Reading the same byte
    // again counts again.
    char operator[](std::size_t at) {
        ++searched_;
        return bytes_[at];
    }
    // `from` must not pass the end, while `count` may and is cut. The piece is a view of the
    // document, so it stays valid after the reader moves on.
    std::string_view substr(std::size_t from, std::size_t count) {
        std::string_view piece = bytes_.substr(from, count);
        searched_ += piece.size();
        return piece;
    }
    // Near the end fewer bytes remain than the prefix has, and the answer is false. The inner min
    // keeps the subtraction from wrapping around. The count is the most the comparison can look
    // at, even if it stops sooner.
    bool hasAt(std::size_t at, std::string_view prefix) {
        searched_ += std::min(prefix.size(), bytes_.size() - std::min(at, bytes_.size()));
        return bytes_.compare(at, prefix.size(), prefix) == 0;
    }
    std::size_t searched() const { return searched_; }

    // Where `what` next starts from `from`, looking no further than `limit` (npos when it is
    // not there).
    std::size_t find(std::string_view what, std::size_t from, std::size_t limit = npos) {
        // `limit` is a position in the document, not a distance from `from`, and a match must lie
        // wholly before it.
        return counted(from, bytes_.substr(0, limit).find(what, from), what.size(), limit);
    }

    // Where any of `characters` next stands from `from`.
    std::size_t findAnyOf(std::string_view characters, std::size_t from) {
        return counted(from, bytes_.find_first_of(characters, from), 1, npos);
    }

private:
    // A hit counts the bytes from the start of the search to the end of the match: from 10, a
    // three-byte match at 14 counts 7. A miss counts everything up to the limit or the end. A
    // start beyond that counts nothing instead of wrapping around.
    std::size_t counted(std::size_t from, std::size_t found, std::size_t length, std::size_t limit) {
        const std::size_t end = found != npos ? found + length : std::min(limit, bytes_.size());
        searched_ += end - std::min(end, from);
        return found;
    }

    std::string_view bytes_;
    std::size_t searched_ = 0;
};

// Serves one document. The position only moves forward and stays within the document's size, which
// the counted accessors rely on.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::size_t bytesSearched() const { return bytes_.searched(); }

    Result<Value> document() {
        // A UTF-8 byte order mark is stepped over; a document shorter than three bytes just gives
        // a shorter piece.
        if (bytes_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
        if (auto skipped = skipMarkup(); !skipped) return skipped.error();
        auto tag = readTag();
        if (!tag) return tag.error();
        Result<Value> value = Value();
        // The plist element is optional: a document may consist of a bare value. A closing tag in
        // first place takes the other branch and is refused there.
        if (tag->name == "plist" && !tag->closing) {
            if (tag->selfClosing) return notAList("an empty plist element");
            // `this->` is needed because the local result hides the method's name. An element with
            // nothing inside is refused by value(), which then meets the closing tag with no
            // container open.
            value = this->value(std::nullopt);
            if (!value) return value;
            if (auto skipped = skipMarkup(); !skipped) return skipped.error();
            auto close = readTag();
            if (!close) return close.error();
            if (!close->closing || close->name != "plist") return notAList("more than one value in the plist element");
        } else {
            // The tag is handed over because the position already stands behind it.
            value = this->value(std::move(*tag));
            if (!value) return value;
        }
        if (auto skipped = skipMarkup(); !skipped) return skipped.error();
        if (at_ != bytes_.size()) return notAList("something after the end");
        return value;
    }

private:
    // The name is a view into the document, so a Tag can be copied freely and kept while the
    // document lives.
    struct Tag {
        std::string_view name;
        bool closing = false;
        bool selfClosing = false;
    };

    // A container being read: its items so far, and for a dictionary the key that waits
    // for its value.
    struct Open {
        // Decides which of the two collections is in use; the other stays empty.
        bool isDictionary;
        Array array;
        DictionaryBuilder dictionary;
        // Set exactly while a dictionary's value is awaited, so it also tells whether the next
        // element must be a key or a value.
        std::optional<std::string> key;
    };

    bool startsWith(std::string_view prefix) { return bytes_.hasAt(at_, prefix); }

    // Where `what` next starts from the reading position, looking no further than `limit`.
    // Every search starts at the position and reading moves past what it found, so the
    // bytes searched stay a small multiple of the document's size.
    std::size_t find(std::string_view what, std::size_t limit = SearchedBytes::npos) {
        return bytes_.find(what, at_, limit);
    }

    // Called with the position at the opening mark. On failure the position stays there; `what`
    // serves the message only.
    Result<void> skipPast(std::string_view close, const char* what) {
        std::size_t end = find(close);
        if (end == std::string_view::npos) return notAList(std::string("an unfinished ") + what);
        at_ = end + close.size();
        return {};
    }

    // Blanks, comments, processing instructions and declarations between elements.
    Result<void> skipMarkup() {
        // Repeats until a turn finds no markup, so comments and declarations may follow one
        // another in any order. It may stop at an element, at stray text or at the end; telling
        // these apart is left to the caller.
        for (;;) {
            while (at_ < bytes_.size() && isXmlBlank(bytes_[at_])) ++at_;
            Result<void> skipped;
            if (startsWith("<!--")) {
                skipped = skipPast("-->", "comment");
            } else if (startsWith("<?")) {
                skipped = skipPast("?>", "processing instruction");
            } else if (startsWith("<!") && !startsWith("<![CDATA[")) {
                // A declaration ends at its first '>' unless a '[' before that opens an
                // internal subset, which ends at "]>".
                std::size_t close = find(">");
                if (close == std::string_view::npos) return notAList("an unfinished declaration");
                // Limiting the search to the first '>' keeps a '[' further on from being taken for
                // this declaration's subset. In "<!DOCTYPE a [<!ELEMENT b ANY>]>" the bracket
                // stands before that '>', so the skip runs on to "]>".
                if (find("[", close) != std::string_view::npos)
                    skipped = skipPast("]>", "declaration");
                else
                    at_ = close + 1;
            } else {
                return {};
            }
            if (!skipped) return skipped;
        }
    }

    // The slash is not among them, so in "<true/>" the name ends before it.
    static bool isNameCharacter(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == ':' || c == '.';
    }

    // Expects the position at '<' and leaves it just behind the matching '>'.
    Result<Tag> readTag() {
        if (at_ >= bytes_.size() || bytes_[at_] != '<') return notAList("an element was expected");
        Tag tag;
        ++at_;
        if (at_ < bytes_.size() && bytes_[at_] == '/') {
            tag.closing = true;
            ++at_;
        }
        std::size_t start = at_;
        while (at_ < bytes_.size() && isNameCharacter(bytes_[at_])) ++at_;
        tag.name = bytes_.substr(start, at_ - start);
        // Also catches "<" followed by a blank, and a CDATA section standing between elements.
        if (tag.name.empty()) return notAList("an element without a name");
        // Attributes are skipped; a quoted value may hold '>'.
        char quote = 0;
        for (; at_ < bytes_.size(); ++at_) {
            char c = bytes_[at_];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                // Only a slash directly before '>' makes an element self-closing. Looking one byte
                // back is within bounds because the '<' and a name have been passed.
                tag.selfClosing = !tag.closing && bytes_[at_ - 1] == '/';
                ++at_;
                return tag;
            }
        }
        return notAList("an unfinished element");
    }

    Result<void> appendEntity(std::string& out) {
        std::size_t end = find(";");
        // At most eleven characters may stand between '&' and ';', enough for "#x10FFFF". The
        // search itself may run far when no ';' is near, but then the error ends the reading, so
        // that cost arises once.
        if (end == std::string_view::npos || end - at_ > 12) return notAList("a bad character reference");
        std::string_view name = bytes_.substr(at_ + 1, end - at_ - 1);
        at_ = end + 1;
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (auto [entity, character] : kNamed)
            if (name == entity) {
                out += character;
                return {};
            }
        if (name.size() < 2 || name[0] != '#') return notAList("an unknown entity");
        // "&#65;" and "&#x41;" both give A. Only a lower-case x marks hexadecimal; an upper-case
        // one fails as a digit.
        bool hex = name[1] == 'x';
        std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t code = 0;
        auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        // Refuses missing digits, trailing characters, overflow, zero, values past the last code
        // point and surrogates, which have no valid UTF-8 form.
        if (digits.empty() || error != std::errc() || last != digits.data() + digits.size() || code == 0 ||
            code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return notAList("a bad character reference");
        utf8::append(out, code);
        return {};
    }

    // The text of a simple element up to its closing tag: entities decoded, CDATA kept as
    // it stands, comments dropped. Elements inside are an error.
    Result<std::string> text(const Tag& tag) {
        if (tag.selfClosing) return std::string();
        std::string out;
        for (;;) {
            // Each turn copies the plain run before the next '<' or '&' and then deals with that
            // character, so the text is assembled in document order.
            std::size_t next = bytes_.findAnyOf("<&", at_);
            if (next == std::string_view::npos) return notAList("an unfinished " + std::string(tag.name));
            out.append(bytes_.substr(at_, next - at_));
            at_ = next;
            if (bytes_[at_] == '&') {
                if (auto appended = appendEntity(out); !appended) return appended.error();
            } else if (startsWith("<![CDATA[")) {
                std::size_t end = find("]]>");
                if (end == std::string_view::npos) return notAList("an unfinished CDATA section");
                // 9 is the length of "<![CDATA[" and the 3 below that of "]]>". The content is not
                // decoded, so "&lt;" in it stays four characters.
                out.append(bytes_.substr(at_ + 9, end - at_ - 9));
                at_ = end + 3;
            } else if (startsWith("<!--")) {
                if (auto skipped = skipPast("-->", "comment"); !skipped) return skipped.error();
            } else {
                // Any other '<' must begin the closing tag of this very element.
                auto close = readTag();
                if (!close) return close.error();
                if (!close->closing || close->name != tag.name)
                    return notAList("an element inside " + std::string(tag.name));
                return out;
            }
        }
    }

    // Reads the element's whole text first and then lets its name choose the parser. Keys come
    // through here too and yield a text.
    Result<Value> scalar(const Tag& tag) {
        auto content = text(tag);
        if (!content) return content.error();
        std::string_view name = tag.name;
        if (name == "string" || name == "key") {
            // Checked on the decoded text, since a reference such as "&#1;" brings in a character
            // the raw bytes did not show.
            if (!xmlCanHold(*content)) return notAList("a text that XML cannot hold");
            return Value(std::move(*content));
        }
        // Blanks around numbers, dates and data are ignored, whereas strings and keys above keep
        // theirs. The view depends on `content`, which lives until the return.
        std::string_view word = trimmedOfXmlBlanks(*content);
        if (name == "true" || name == "false") {
            if (!word.empty()) return notAList("a " + std::string(name) + " element with content");
            return Value(name == "true");
        }
        if (name == "integer") {
            if (auto integer = parseInteger(word)) return std::move(*integer);
            return notAList("a bad integer");
        }
        if (name == "real") {
            if (auto real = parseReal(word)) return Value(*real);
            return notAList("a bad real");
        }
        if (name == "date") {
            if (auto date = parseDate(word)) return Value(*date);
            return notAList("a bad date");
        }
        if (name == "data") {
            if (auto bytes = base64Decode(word)) return Value(std::move(*bytes));
            return notAList("bad Base64 data");
        }
        return notAList("an element of an unknown kind: " + std::string(name));
    }

    // One value, its containers walked with a stack of their own so that the nesting
    // bound, not the thread's stack, limits what is read. `first` is a tag already read.
    Result<Value> value(std::optional<Tag> first) {
        // The innermost open container is last. A finished value goes to that one, or is the
        // result when none is open.
        std::vector<Open> open;
        for (;;) {
            Tag tag;
            if (first) {
                tag = *first;
                first.reset();
            } else {
                if (auto skipped = skipMarkup(); !skipped) return skipped.error();
                auto next = readTag();
                if (!next) return next.error();
                tag = *next;
            }
            Value done;
            if (tag.closing) {
                // A closing tag must match the innermost container, so crossed tags are refused
                // here.
                if (open.empty() || tag.name != (open.back().isDictionary ? "dict" : "array"))
                    return notAList("a closing tag that closes nothing: " + std::string(tag.name));
                Open& last = open.back();
                if (last.key) return notAList("a key without a value");
                // The value is taken out before the pop, which ends the life of the container
                // `last` refers to.
                done = last.isDictionary ? Value(last.dictionary.finish()) : Value(std::move(last.array));
                open.pop_back();
            } else if (!open.empty() && open.back().isDictionary && !open.back().key) {
                if (tag.name != "key") return notAList("a dictionary value without a key");
                auto key = scalar(tag);
                if (!key) return key.error();
                open.back().key = std::move(key->text());
                // A key completes no value, so nothing is attached yet; the next turn reads the
                // value that belongs to it.
                continue;
            } else if (tag.name == "dict" || tag.name == "array") {
                bool isDictionary = tag.name == "dict";
                // An empty container is complete at once. It is not pushed, because no closing tag
                // will come for it, and so does not count towards the nesting bound.
                if (tag.selfClosing) {
                    done = isDictionary ? Value(Dictionary{}) : Value(Array{});
                } else {
                    // The containers already open are counted, so at most kMaxNesting of them are
                    // open together.
                    if (static_cast<int>(open.size()) >= plistguard::kMaxNesting) return notAList("nested too deep");
                    open.push_back(Open{isDictionary, {}, {}, std::nullopt});
                    continue;
                }
            } else if (tag.name == "key") {
                return notAList("a key outside a dictionary");
            } else {
                auto leaf = scalar(tag);
                if (!leaf) return leaf;
                done = std::move(*leaf);
            }
            if (open.empty()) return done;
            Open& parent = open.back();
            if (parent.isDictionary) {
                parent.dictionary.add(std::move(*parent.key), std::move(done));
                // Moving the text out leaves the optional set. Without the reset the next key
                // would be taken for a value.
                parent.key.reset();
            } else {
                parent.array.push_back(std::move(done));
            }
        }
    }

    SearchedBytes bytes_;
    std::size_t at_ = 0;
};

// --- writing ---

class Writer {
public:
    // Assigning the header discards earlier output. A top-level value that writes nothing is an
    // error here, since the plist element would be left empty.
    Result<Bytes> document(const Value& value) {
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
        auto written = write(value, 0);
        if (!written) return written.error();
        if (!*written) return cannotWrite("a property list cannot hold a null or an object");
        out_ += "</plist>\n";
        return Bytes(out_.begin(), out_.end());
    }

private:
    void indent(int depth) { out_.append(static_cast<std::size_t>(depth), '\t'); }

    Result<void> escaped(std::string_view text) {
        // The test precedes the escaping because characters XML cannot hold have to be reported,
        // not passed on.
        if (!xmlCanHold(text)) return cannotWrite("a text that XML cannot hold");
        out_ += escapedMarkup(text);
        return {};
    }

    // The content goes in unescaped, so it must hold no markup characters; the callers pass
    // numbers, dates and Base64. Strings and keys go through escaped() instead.
    void element(int depth, std::string_view name, std::string_view content) {
        indent(depth);
        out_.append("<").append(name).append(">").append(content).append("</").append(name).append(">\n");
    }

    // Opens a container's element and says so; an empty one is written whole instead.
    bool open(int depth, std::string_view name, bool empty) {
        // After false the caller must not call close(), as the self-closing element is already
        // complete.
        indent(depth);
        out_.append("<").append(name).append(empty ? "/>\n" : ">\n");
        return !empty;
    }

    void close(int depth, std::string_view name) {
        indent(depth);
        out_.append("</").append(name).append(">\n");
    }

    // Whether something was written: nil, null and objects are not.
    Result<bool> write(const Value& value, int depth) {
        // The depth is the number of containers around the value. An empty container at the bound
        // still passes, while an item inside one there fails, which matches what the reader
        // accepts.
        if (depth > plistguard::kMaxNesting) return cannotWrite("nested too deep");
        switch (value.type()) {
            case Value::Type::Nil:
            case Value::Type::Null:
            // False is not an error: each caller decides what a value left out means for it.
            case Value::Type::Object: return false;
            case Value::Type::Bool:
                indent(depth);
                out_ += value.boolValue() ? "<true/>\n" : "<false/>\n";
                return true;
            case Value::Type::Integer: element(depth, "integer", value.stringValue()); return true;
            // formatReal gives NaN and the infinities names that parseReal knows. A whole number
            // may lose its decimal point but stays a real through its element's name.
            case Value::Type::Real: element(depth, "real", formatReal(value.doubleValue())); return true;
            case Value::Type::Date: {
                auto text = formatDate(value.date());
                if (!text) return cannotWrite("a date outside the years 1 to 9999");
                element(depth, "date", *text);
                return true;
            }
            case Value::Type::Text: {
                indent(depth);
                out_ += "<string>";
                // On failure a half-written element remains in the output, but the error travels
                // up to document(), which then returns no bytes.
                if (auto done = escaped(value.text()); !done) return done.error();
                out_ += "</string>\n";
                return true;
            }
            case Value::Type::Data: element(depth, "data", base64Encode(value.data())); return true;
            case Value::Type::Array: {
                if (!open(depth, "array", value.array().empty())) return true;
                // Whether an item was written is not looked at: an array of 1, null and 2 comes
                // out with two items, and the later ones move up.
                for (const Value& item : value.array())
                    if (auto written = write(item, depth + 1); !written) return written;
                close(depth, "array");
                return true;
            }
            case Value::Type::Dictionary: {
                if (!open(depth, "dict", value.dictionary().empty())) return true;
                for (const auto& [key, item] : value.dictionary()) {
                    // The key is written before it is known whether its value can be, so this
                    // length is the point to fall back to. A dictionary whose entries all drop out
                    // becomes an opening and a closing tag, which reads back as empty.
                    std::size_t before = out_.size();
                    indent(depth + 1);
                    out_ += "<key>";
                    if (auto done = escaped(key); !done) return done.error();
                    out_ += "</key>\n";
                    auto written = write(item, depth + 1);
                    if (!written) return written;
                    if (!*written) out_.resize(before);  // the key of a value left out goes too
                }
                close(depth, "dict");
                return true;
            }
        }
        return false;
    }

    std::string out_;
};

}  // namespace

// No bytes at all is an error, and the count is then left untouched. Otherwise it is stored, if
// asked for, whether or not reading succeeded. The result holds its own copies of the texts, so
// the bytes may go away afterwards.
Result<Value> read(std::string_view bytes, std::size_t* bytesSearched) {
    if (bytes.empty()) return notAList("no bytes");
    Reader reader(bytes);
    auto value = reader.document();
    if (bytesSearched) *bytesSearched = reader.bytesSearched();
    return value;
}

// A fresh Writer for each call, so no output carries over.
Result<Bytes> write(const Value& value) { return Writer().document(value); }

}  // namespace platform::xmlplist
