#include "platform/foundation/Json.h"

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Utf8.h"

namespace platform::json {
namespace {

// Deeper than any answer nests. A hostile body of a million brackets would otherwise
// exhaust the stack, in the reader or later in the value's destructor.
constexpr int kMaxDepth = 512;

// A real's text that the C library reads the same in every locale.
double readRealInCLocale(const std::string& text) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtod_l(text.c_str(), nullptr, c);
}

// The place of the first of `kPlainBlock` bytes that ends a plain run (a quote, a
// backslash, a control character or a byte of 0x80 or more), or kPlainBlock when none does.
#if defined(__SSE2__)
constexpr std::ptrdiff_t kPlainBlock = 16;
unsigned plainAsciiLength(const char* bytes) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    // Compared as signed bytes, those of 0x80 or more are below 0x20 too.
    const __m128i ends = _mm_or_si128(
        _mm_cmplt_epi8(block, _mm_set1_epi8(0x20)),
        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('"')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'))));
    const auto flagged = static_cast<unsigned>(_mm_movemask_epi8(ends));
    return flagged ? static_cast<unsigned>(std::countr_zero(flagged)) : kPlainBlock;
}
#else
// A byte below 0x20 or equal to either character borrows into its high bit when subtracted
// from, and a byte of 0x80 or more has it set; a borrow can only flag bytes above the first
// one flagged, so the lowest flag is exact.
constexpr std::ptrdiff_t kPlainBlock = 8;
unsigned plainAsciiLength(const char* bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native != std::endian::little) word = __builtin_bswap64(word);
    auto anyZero = [](std::uint64_t v) { return (v - kOnes) & ~v; };
    const std::uint64_t flagged =
        (word | ((word - kOnes * 0x20) & ~word) | anyZero(word ^ (kOnes * '"')) | anyZero(word ^ (kOnes * '\\'))) &
        kHighs;
    return flagged ? static_cast<unsigned>(std::countr_zero(flagged)) / 8 : kPlainBlock;
}
#endif

// The end of the run from `at` that a JSON string holds as it is: printable ASCII other than
// a quote or a backslash, and valid UTF-8 sequences. The reader and the writer share it, so
// what one takes unchanged the other writes unchanged.
const char* plainRunEnd(const char* at, const char* end) {
    for (;;) {
        while (end - at >= kPlainBlock) {
            const unsigned plain = plainAsciiLength(at);
            at += plain;
            if (plain < kPlainBlock) break;
        }
        if (at == end) return at;
        const auto c = static_cast<unsigned char>(*at);
        if (c < 0x80) {
            if (c < 0x20 || c == '"' || c == '\\') return at;
            ++at;
            continue;
        }
        // Chinese text is runs of three-byte sequences whose lead byte allows any
        // continuation bytes; the checked path takes the rest.
        while (end - at >= 3) {
            const auto lead = static_cast<unsigned char>(at[0]);
            if (lead < 0xE1 || lead == 0xED || lead > 0xEF || (at[1] & 0xC0) != 0x80 || (at[2] & 0xC0) != 0x80) break;
            at += 3;
        }
        if (at == end || static_cast<unsigned char>(*at) < 0x80) continue;
        const std::size_t length = utf8::sequenceLength(std::string_view(at, static_cast<std::size_t>(end - at)), 0);
        if (!length) return at;
        at += length;
    }
}

// Recursive descent over the text, building Values directly. Every step moves forward
// by at least one byte and nesting is bounded, so any input ends in linear time.
class Reader {
public:
    explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    std::optional<Value> document() {
        Value value;
        skipBlanks();
        if (!readValue(value, 0)) return std::nullopt;
        skipBlanks();
        if (at_ != end_) return std::nullopt;  // anything after the value, a NUL included
        return value;
    }

private:
    void skipBlanks() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    bool take(char c) {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }

    bool takeWord(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    bool readValue(Value& out, int depth) {
        if (at_ == end_) return false;
        switch (*at_) {
            case '{': return readObject(out, depth + 1);
            case '[': return readArray(out, depth + 1);
            case '"': return readString(out.emplaceText());
            case 't': out = Value(true); return takeWord("true");
            case 'f': out = Value(false); return takeWord("false");
            case 'n': out = Value::null(); return takeWord("null");
            default: return readNumber(out);
        }
    }

    bool readArray(Value& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++at_;
        Array array;
        skipBlanks();
        if (!take(']')) {
            for (;;) {
                skipBlanks();
                if (!readValue(array.emplace_back(), depth)) return false;
                skipBlanks();
                if (take(']')) break;
                if (!take(',')) return false;
            }
        }
        out = Value(std::move(array));
        return true;
    }

    bool readObject(Value& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++at_;
        DictionaryBuilder dictionary;
        const auto level = static_cast<std::size_t>(depth);
        if (lastObjects_.size() <= level) lastObjects_.resize(level + 1);
        const Dictionary* siblingKeys =
            lastObjects_[level].isDictionary() ? &lastObjects_[level].dictionary() : nullptr;
        skipBlanks();
        if (!take('}')) {
            dictionary.reserve(lastObjects_[level].count());
            for (std::size_t place = 0;; ++place) {
                skipBlanks();
                // Read in place; a repeated key keeps the last value in the first place, as
                // the platform's reader did.
                auto& [key, value] = dictionary.add();
                if (at_ == end_ || *at_ != '"') return false;
                const bool known =
                    siblingKeys && place < siblingKeys->size() &&
                    takeSiblingKey((siblingKeys->begin() + static_cast<std::ptrdiff_t>(place))->first, key);
                if (!known && !readString(key)) return false;
                skipBlanks();
                if (!take(':')) return false;
                skipBlanks();
                if (!readValue(value, depth)) return false;
                skipBlanks();
                if (take('}')) break;
                if (!take(',')) return false;
            }
        }
        const Value& sibling = lastObjects_[level];
        out = Value(sibling.isDictionary() ? dictionary.finish(sibling.dictionary()) : dictionary.finish());
        lastObjects_[level] = out;
        return true;
    }

    // The records of a list repeat their keys in the same order: a key written exactly as
    // the sibling record's key at its place, short, plain ASCII and unescaped, is copied
    // from it without the general string scan.
    bool takeSiblingKey(const std::string& known, std::string& key) {
        const auto length = static_cast<std::ptrdiff_t>(known.size());
        if (length >= kPlainBlock || end_ - at_ <= kPlainBlock) return false;
        const char* text = at_ + 1;
        if (text[length] != '"' || static_cast<std::ptrdiff_t>(plainAsciiLength(text)) != length ||
            std::memcmp(text, known.data(), known.size()) != 0)
            return false;
        key = known;
        at_ = text + length + 1;
        return true;
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool readHex4(std::uint32_t& unit) {
        if (end_ - at_ < 4) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = hexDigit(*at_++);
            if (digit < 0) return false;
            unit = unit * 16 + static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    // \uXXXX after the backslash and 'u'. A surrogate must be half of a pair: a lone one
    // has no UTF-8 form, and a text holding one could not be written back.
    bool readEscapedCodePoint(std::string& out) {
        std::uint32_t unit;
        if (!readHex4(unit)) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            std::uint32_t low;
            if (!takeWord("\\u") || !readHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        utf8::append(out, unit);
        return true;
    }

    // A string after its opening quote; the text must be valid UTF-8 without raw control
    // characters.
    bool readString(std::string& out) {
        ++at_;
        for (;;) {
            const char* run = at_;
            at_ = plainRunEnd(at_, end_);
            // Most strings are one run: constructed, the text skips append's checks for
            // overlap and growth.
            if (out.empty())
                out = std::string(run, at_);
            else
                out.append(run, at_);
            if (at_ == end_) return false;
            if (*at_ == '"') {
                ++at_;
                return true;
            }
            if (*at_ != '\\') return false;  // a raw control character or a byte that is not UTF-8
            ++at_;
            if (at_ == end_) return false;
            char escaped = *at_++;
            switch (escaped) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u':
                    if (!readEscapedCodePoint(out)) return false;
                    break;
                default: return false;
            }
        }
    }

    bool skipDigits() {
        const char* start = at_;
        while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
        return at_ != start;
    }

    // -? (0 | [1-9][0-9]*) (.[0-9]+)? ([eE][+-]?[0-9]+)?: an integer stays an integer
    // while 64 bits (signed, or unsigned above) hold it; everything else is a correctly
    // rounded real. A real too large for a double is refused: no text could write it back.
    bool readNumber(Value& out) {
        const char* start = at_;
        take('-');
        if (at_ == end_) return false;
        if (*at_ == '0')
            ++at_;
        else if (!skipDigits())
            return false;
        bool integral = true;
        if (take('.')) {
            integral = false;
            if (!skipDigits()) return false;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            integral = false;
            ++at_;
            if (!take('+')) take('-');
            if (!skipDigits()) return false;
        }
        if (integral) {
            std::int64_t i;
            if (auto r = std::from_chars(start, at_, i); r.ec == std::errc() && r.ptr == at_) {
                out = Value(static_cast<long long>(i));
                return true;
            }
            std::uint64_t u;
            if (auto r = std::from_chars(start, at_, u); r.ec == std::errc() && r.ptr == at_) {
                out = Value(static_cast<unsigned long long>(u));
                return true;
            }
        }
        double d;
        auto r = std::from_chars(start, at_, d);
        if (r.ec == std::errc::result_out_of_range) {
            // Past the double's range either way: underflow reads as the nearest (zero or
            // subnormal), overflow is refused.
            d = readRealInCLocale(std::string(start, at_));
            if (std::isinf(d)) return false;
        } else if (r.ec != std::errc() || r.ptr != at_) {
            return false;
        }
        out = Value(d);
        return true;
    }

    const char* at_;
    const char* end_;
    // Objects at one depth are mostly the records of one list, with the same keys: each is
    // reserved for as many entries as the last one read at its depth, which spares growing
    // the entries one doubling at a time (a smaller object wastes at most its predecessor's
    // size, already paid for), and takes its index when the keys are the same. Shared, as
    // a repeated key of its parent may drop it from the document.
    std::vector<Value> lastObjects_;
};

class Writer {
public:
    std::string out;

    void value(const Value& v) {
        switch (v.type()) {
            case Value::Type::Nil:
            case Value::Type::Null:
            case Value::Type::Object: out += "null"; break;
            case Value::Type::Bool: out += v.boolValue() ? "true" : "false"; break;
            case Value::Type::Integer:
                if (v.isUnsigned())
                    number(v.unsignedValue());
                else
                    number(v.integerValue());
                break;
            case Value::Type::Real: real(v.doubleValue()); break;
            case Value::Type::Text: text(v.text()); break;
            case Value::Type::Data: text(base64Encode(v.data())); break;
            case Value::Type::Date: real(v.date().timeIntervalSince1970); break;
            case Value::Type::Array: {
                out += '[';
                bool first = true;
                for (const Value& item : v.array()) {
                    if (!std::exchange(first, false)) out += ',';
                    value(item);
                }
                out += ']';
                break;
            }
            case Value::Type::Dictionary: dictionary(v.dictionary()); break;
        }
    }

    void dictionary(const Dictionary& d) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : d) {
            if (!std::exchange(first, false)) out += ',';
            text(key);
            out += ':';
            value(item);
        }
        out += '}';
    }

private:
    template <typename Number>
    void number(Number n) {
        char buffer[32];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, n);
        out.append(buffer, r.ptr);
    }

    // The shortest text that reads back the same double; a whole real keeps a ".0" so it
    // reads back as a real. JSON has no NaN or infinity: null keeps the text valid.
    void real(double d) {
        if (!std::isfinite(d)) {
            out += "null";
            return;
        }
        char buffer[32];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
        std::string_view written(buffer, r.ptr - buffer);
        out += written;
        if (written.find_first_of(".e") == std::string_view::npos) out += ".0";
    }

    // Control characters, quotes and backslashes are escaped; a byte that is not part of
    // valid UTF-8 is written as U+FFFD, so the output always reads back. Runs that need
    // neither are copied whole.
    void text(std::string_view s) {
        static const char kHex[] = "0123456789abcdef";
        out += '"';
        const char* const end = s.data() + s.size();
        for (const char* at = s.data(); at != end; ++at) {
            const char* run = at;
            at = plainRunEnd(at, end);
            out.append(run, at);
            if (at == end) break;
            auto c = static_cast<unsigned char>(*at);
            if (c >= 0x80) {  // not part of valid UTF-8
                out += "\xEF\xBF\xBD";
                continue;
            }
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                default:  // another control character
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
            }
        }
        out += '"';
    }
};

}  // namespace

std::optional<Value> parse(std::string_view text) { return Reader(text).document(); }

std::optional<Value> parse(const Bytes& body) {
    return parse(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
}

std::string write(const Value& value) {
    Writer writer;
    writer.value(value);
    return std::move(writer.out);
}

std::string write(const Dictionary& dictionary) {
    Writer writer;
    writer.dictionary(dictionary);
    return std::move(writer.out);
}

}  // namespace platform::json
