/*
 * Reads a fault from text of the form kind:value*count, where value and count may be left out, and
 * gives kinds their names. parse cuts the count off the end first, then splits at the first colon,
 * finds the kind by comparing with name, and lets that kind's case check the value and fill its
 * fields. Text that breaks a rule gives nullopt, never a half-filled fault. For example,
 * "delay:2*3" becomes a Delay with seconds 2 and remaining 3.
 */
#include "server/Fault.h"

#include <charconv>
#include <cmath>

namespace server {

// parse compares its input with these strings, so changing one changes the text that is accepted,
// and two kinds must not share a name.
std::string Fault::name(Kind kind) {
    switch (kind) {
        case Kind::HtmlPage: return "html-page";
        case Kind::MissingNum: return "missing-num";
        case Kind::MissingCode: return "missing-code";
        case Kind::ErrorCode: return "error-code";
        case Kind::Delay: return "delay";
        case Kind::Hold: return "hold";
        case Kind::DropConnection: return "drop-connection";
        case Kind::Throttle: return "throttle";
        case Kind::IgnoreRange: return "ignore-range";
        case Kind::NotFound: return "not-found";
        case Kind::Truncate: return "truncate";
        case Kind::ManyItems: return "many-items";
        case Kind::LongText: return "long-text";
        case Kind::SetField: return "set-field";
        case Kind::RemoveField: return "remove-field";
        case Kind::GzipBomb: return "gzip-bomb";
        case Kind::EndlessBody: return "endless-body";
        case Kind::HeavyPage: return "heavy-page";
        case Kind::PicturePage: return "picture-page";
        case Kind::LargePicture: return "large-picture";
    }
    return "unknown";
}

namespace {

// The number has to fill the whole text: "12x" stops at the x and is refused, as are empty text, a
// leading blank or plus sign, and a value too large for the type. An unsigned type refuses a minus
// sign too.
template <typename Number>
std::optional<Number> number(std::string_view text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// The views returned point at string literals, so they outlive the call. parse also uses this
// lookup to tell whether a filler name is known.
std::optional<std::string_view> Fault::heavyPageFiller(std::string_view name) {
    static const std::pair<std::string_view, std::string_view> kFillers[] = {
        {"blanks", " "},
        {"nesting", "<div>"},
        {"elements", "<b></b>"},
        {"words", "a "},
        {"selectors", "<div><style>p div div div div div div div div div div{color:red}</style>"},
        {"floats", "<p style=\"float:left;width:300px\">x</p>"},
        {"tables", "<table><tr><td>x "},
        {"positioned", "<p style=\"position:absolute;z-index:#\">x</p>"},
        {"svg", "<svg><style></svg><i>x</i>"},
        {"shrinking", "<div style=\"float:left\">x "},
        {"root-cell", "<style>html{display:table-cell}</style>"}};
    for (const auto& [filler, unit] : kFillers)
        if (filler == name) return unit;
    return std::nullopt;
}

std::optional<Fault> Fault::parse(std::string_view text) {
    // Stays -1 when no count is given; a given count is at least 1, so the two cannot be confused.
    int remaining = -1;
    // The last '*': a set field's JSON may hold one of its own.
    if (auto star = text.rfind('*'); star != std::string_view::npos) {
        // Whatever follows the last star must be a count, so a value with a star of its own needs
        // one after it: set-field:a="x*y"*1 is read, the same text without *1 is not.
        auto count = number<int>(text.substr(star + 1));
        if (!count || *count <= 0) return std::nullopt;
        remaining = *count;
        text = text.substr(0, star);
    }
    std::string_view value;
    // Kept apart from the value because "delay:" has an empty value, which is refused, while
    // "delay" has none and is accepted. Splitting at the first colon leaves those inside a set
    // field's JSON alone.
    const bool hasValue = text.find(':') != std::string_view::npos;
    if (hasValue) {
        value = text.substr(text.find(':') + 1);
        text = text.substr(0, text.find(':'));
    }
    for (Kind kind : {Kind::HtmlPage, Kind::MissingNum, Kind::MissingCode, Kind::ErrorCode, Kind::Delay,
                      Kind::DropConnection, Kind::Throttle, Kind::IgnoreRange, Kind::NotFound, Kind::Truncate,
                      Kind::ManyItems, Kind::LongText, Kind::SetField, Kind::RemoveField, Kind::GzipBomb,
                      Kind::EndlessBody, Kind::HeavyPage, Kind::PicturePage, Kind::LargePicture}) {
        if (name(kind) != text) continue;
        Fault fault = of(kind);
        fault.remaining = remaining;
        // The kinds listed here mean nothing without a value; the others go out with the fields as
        // of(kind) set them.
        if (!hasValue)
            return kind == Kind::ManyItems || kind == Kind::LongText || kind == Kind::SetField ||
                           kind == Kind::RemoveField || kind == Kind::GzipBomb || kind == Kind::HeavyPage ||
                           kind == Kind::PicturePage || kind == Kind::LargePicture
                       ? std::nullopt
                       : std::optional<Fault>(fault);
        switch (kind) {
            case Kind::HtmlPage:
                if (auto status = number<int>(value); status && *status >= 100 && *status <= 599) {
                    fault.httpStatus = *status;
                    return fault;
                }
                return std::nullopt;
            case Kind::ErrorCode:
                if (auto code = number<int>(value)) {
                    fault.errorCode = *code;
                    return fault;
                }
                return std::nullopt;
            case Kind::Delay:
                // from_chars also reads "inf" and "nan" as doubles, hence the test for a finite
                // number. Zero seconds is allowed.
                if (auto seconds = number<double>(value); seconds && std::isfinite(*seconds) && *seconds >= 0) {
                    fault.seconds = *seconds;
                    return fault;
                }
                return std::nullopt;
            case Kind::Throttle:
                // A rate of zero is refused, whereas the byte sizes below may be zero.
                if (auto rate = number<std::size_t>(value); rate && *rate > 0) {
                    fault.bytesPerSecond = *rate;
                    return fault;
                }
                return std::nullopt;
            case Kind::Truncate:
            case Kind::GzipBomb:
            case Kind::EndlessBody:
                if (auto bytes = number<std::size_t>(value)) {
                    fault.bytes = *bytes;
                    return fault;
                }
                return std::nullopt;
            case Kind::ManyItems:
                if (auto count = number<std::size_t>(value); count && *count > 0) {
                    fault.count = *count;
                    return fault;
                }
                return std::nullopt;
            case Kind::LargePicture:
                // The singular words belong to this kind; picture-page takes the plural ones with
                // a count.
                if (value != "photo" && value != "png") return std::nullopt;
                fault.key = std::string(value);
                return fault;
            case Kind::PicturePage: {
                // "photos=12" gives key photos and count 12.
                auto equals = value.find('=');
                if (equals == std::string_view::npos) return std::nullopt;
                fault.key = std::string(value.substr(0, equals));
                auto count = number<std::size_t>(value.substr(equals + 1));
                if ((fault.key != "photos" && fault.key != "pngs") || !count || *count == 0) return std::nullopt;
                fault.count = *count;
                return fault;
            }
            case Kind::RemoveField:
                // The value is a comma-separated list without empty entries: "a,b" passes, ",a",
                // "a," and "a,,b" do not. The test for empty comes first because front and back
                // need at least one character. The list is stored whole, not split.
                if (value.empty() || value.front() == ',' || value.back() == ',' ||
                    value.find(",,") != std::string_view::npos)
                    return std::nullopt;
                fault.key = std::string(value);
                return fault;
            case Kind::LongText:
            case Kind::HeavyPage:
            case Kind::SetField: {
                // The first equals sign ends the key, which may not be empty, so later ones stay
                // in the JSON of a set field.
                auto equals = value.find('=');
                if (equals == std::string_view::npos || equals == 0) return std::nullopt;
                fault.key = std::string(value.substr(0, equals));
                std::string_view rest = value.substr(equals + 1);
                if (kind == Kind::SetField) {
                    // Only emptiness is checked at this point; the JSON is stored as written.
                    if (rest.empty()) return std::nullopt;
                    fault.json = std::string(rest);
                    return fault;
                }
                auto bytes = number<std::size_t>(rest);
                if (!bytes) return std::nullopt;
                // An unknown filler is refused here, so a heavy page that comes out of parse has a
                // key heavyPageFiller can answer.
                if (kind == Kind::HeavyPage && !heavyPageFiller(fault.key)) return std::nullopt;
                fault.bytes = *bytes;
                return fault;
            }
            // A kind that takes no value is refused when given one, as in "not-found:1", rather
            // than having it ignored.
            default: return std::nullopt;  // no value to give
        }
    }
    return std::nullopt;
}

}  // namespace server
