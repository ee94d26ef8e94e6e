/*
 * Makes one forward pass over the bytes with a shared cursor, at_. walk() finds the tags, and
 * meta() and attribute() read on from where it stands, each call starting where the last one
 * stopped. When attribute() meets the end of the bytes it sets ranOut_, which voids the current
 * tag and ends the walk. If the walk names nothing, xmlDeclaration() looks at the start of the
 * bytes again, without the cursor.
 */
#include "platform/ui/MetaCharsetPrescan.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

namespace {

// Blanks as HTML counts them: tab, line feed, form feed, carriage return and space.
bool isBlank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lowered(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Where `word` (lowercase) next stands in `text` from `from` on, in any letter case.
std::size_t findCaseless(std::string_view text, std::string_view word, std::size_t from) {
    // A `from` past the end is clamped and finds nothing. Only `text` is lowered here, so a
    // capital in `word` would never match.
    auto found = std::search(text.begin() + long(std::min(from, text.size())), text.end(), word.begin(), word.end(),
                             [](char a, char b) { return lowered(a) == b; });
    return found == text.end() ? std::string_view::npos : std::size_t(found - text.begin());
}

// A label names UTF-16 where the bytes around it are ASCII: they are UTF-8 (or ASCII) then.
std::optional<TextEncoding> readable(std::optional<TextEncoding> named) {
    if (named && named->isUtf16()) return TextEncoding::utf8();
    return named;
}

}  // namespace

struct MetaCharsetPrescan::Attribute {
    std::string name;   // lowercase
    std::string value;  // lowercase
};

std::optional<TextEncoding> MetaCharsetPrescan::encodingOf(std::string_view page) {
    MetaCharsetPrescan prescan(page);
    if (auto named = prescan.walk()) return named;
    return prescan.xmlDeclaration();
}

std::optional<TextEncoding> MetaCharsetPrescan::encodingOfContent(std::string_view content) {
    constexpr std::string_view kCharset = "charset";
    std::size_t at = 0;
    // A "charset" without "=" after it is passed over: in "charset charset=gbk" the first leaves
    // `at` on the second word, whose "=" ends the loop.
    for (;;) {
        at = findCaseless(content, kCharset, at);
        if (at == std::string_view::npos) return std::nullopt;
        at += kCharset.size();
        while (at < content.size() && isBlank(content[at])) ++at;
        if (at < content.size() && content[at] == '=') break;
    }
    ++at;
    while (at < content.size() && isBlank(content[at])) ++at;
    if (at == content.size()) return std::nullopt;
    char quote = content[at];
    if (quote == '"' || quote == '\'') {
        std::size_t end = content.find(quote, at + 1);
        // A quote that is never closed names nothing; the rest is not tried as an unquoted label.
        if (end == std::string_view::npos) return std::nullopt;
        return TextEncoding::forLabel(content.substr(at + 1, end - at - 1));
    }
    // Unquoted, the label ends at a blank or ";": "charset=gbk; x" gives "gbk".
    std::size_t end = at;
    while (end < content.size() && !isBlank(content[end]) && content[end] != ';') ++end;
    return TextEncoding::forLabel(content.substr(at, end - at));
}

std::optional<TextEncoding> MetaCharsetPrescan::walk() {
    // The step at the end of each round passes one more byte, so the branches below leave at_ on
    // the last byte they used, such as the closing ">".
    for (; at_ < bytes_.size() && !ranOut_; ++at_) {
        auto byteAfter = [&](std::size_t offset) { return at_ + offset < bytes_.size() ? bytes_[at_ + offset] : '\0'; };
        if (startsHere("<!--")) {
            // To the ">" of the first "-->", whose dashes may be the opening's own ("<!-->").
            std::size_t end = bytes_.find("-->", at_ + 2);
            // An unclosed comment takes in the rest of the bytes, so no later tag counts.
            if (end == std::string_view::npos) return std::nullopt;
            at_ = end + 2;
        } else if (startsHere("<meta") && (isBlank(byteAfter(5)) || byteAfter(5) == '/')) {
            // Past "<meta" and the blank or slash after it. That sixth byte was just matched, so
            // at_ is at most the size here.
            at_ += 6;
            if (auto named = meta()) return named;
        } else if ((bytes_[at_] == '<' && isLetter(byteAfter(1))) || (startsHere("</") && isLetter(byteAfter(2)))) {
            // Another tag: its attributes are stepped over, so that a ">" or "<meta" in a
            // quoted value is not taken for markup.
            while (at_ < bytes_.size() && !isBlank(bytes_[at_]) && bytes_[at_] != '>') ++at_;
            // Each attribute takes at least one byte for its name, so this loop moves on until ">"
            // or the end.
            while (attribute()) {}
        } else if (startsHere("<!") || startsHere("</") || startsHere("<?")) {
            // Tested after comments and named tags, which would match here too. The search from
            // the third byte lets "</>" end at its own ">".
            std::size_t end = bytes_.find('>', at_ + 2);
            if (end == std::string_view::npos) return std::nullopt;
            at_ = end;
        }
    }
    return std::nullopt;
}

std::optional<TextEncoding> MetaCharsetPrescan::meta() {
    std::vector<std::string> seen;
    bool gotPragma = false;
    enum class Need { Unknown, Pragma, NoPragma } need = Need::Unknown;
    std::optional<TextEncoding> charset;
    while (auto attribute = this->attribute()) {
        // Only the first of two attributes of one name counts.
        if (std::find(seen.begin(), seen.end(), attribute->name) != seen.end()) continue;
        seen.push_back(attribute->name);
        if (attribute->name == "http-equiv") {
            if (attribute->value == "content-type") gotPragma = true;
        } else if (attribute->name == "content") {
            if (need != Need::Unknown) continue;  // a charset attribute came first
            // Content that names no known encoding leaves `need` as it was, so the tag may still
            // be decided by a charset attribute.
            if (auto named = encodingOfContent(attribute->value)) {
                charset = named;
                need = Need::Pragma;
            }
        } else if (attribute->name == "charset") {
            // Replaces what an earlier content attribute gave, even with nothing: after a valid
            // content, an unknown charset label makes the whole tag name nothing.
            charset = TextEncoding::forLabel(attribute->value);
            need = Need::NoPragma;
        }
    }
    if (ranOut_ || need == Need::Unknown || (need == Need::Pragma && !gotPragma) || !charset) return std::nullopt;
    if (charset->isUserDefined()) return TextEncoding::windows1252();
    return readable(charset);
}

// An attribute of the tag at `at_`, as browsers read one before parsing: names and values
// lowercased, a value quoted or not. Nothing at the tag's ">" or past the bytes read.
std::optional<MetaCharsetPrescan::Attribute> MetaCharsetPrescan::attribute() {
    // The flag tells an end of the bytes from a ">", as both return nothing.
    auto ranOut = [this] {
        ranOut_ = true;
        return std::nullopt;
    };
    while (at_ < bytes_.size() && (isBlank(bytes_[at_]) || bytes_[at_] == '/')) ++at_;
    if (at_ == bytes_.size()) return ranOut();
    if (bytes_[at_] == '>') return std::nullopt;
    Attribute attribute;
    for (;; ++at_) {
        if (at_ == bytes_.size()) return ranOut();
        char c = bytes_[at_];
        // An "=" in first place belongs to the name: "=x=y" gives the name "=x" and the value "y".
        if (c == '=' && !attribute.name.empty()) break;
        if (c == '/' || c == '>') return attribute;
        // Blanks may stand before the "=", so "charset = gbk" is one attribute. If something else
        // follows, at_ already stands on it for the next call.
        if (isBlank(c)) {
            skipBlanks();
            if (at_ == bytes_.size()) return ranOut();
            if (bytes_[at_] != '=') return attribute;
            break;
        }
        attribute.name += lowered(c);
    }
    ++at_;  // past the "="
    skipBlanks();
    if (at_ == bytes_.size()) return ranOut();
    char quote = bytes_[at_];
    if (quote == '"' || quote == '\'') {
        for (++at_; at_ < bytes_.size(); ++at_) {
            if (bytes_[at_] == quote) {
                // Past the closing quote, or the next call would read it as the start of a name.
                ++at_;
                return attribute;
            }
            attribute.value += lowered(bytes_[at_]);
        }
        return ranOut();
    }
    // An "=" right before ">" gives an empty value. The ">" stays unread so that the next call
    // ends the tag.
    if (quote == '>') return attribute;
    for (; at_ < bytes_.size(); ++at_) {
        // A "/" does not end an unquoted value, so text/html stays whole.
        if (isBlank(bytes_[at_]) || bytes_[at_] == '>') return attribute;
        attribute.value += lowered(bytes_[at_]);
    }
    // The value may have been cut short by the end of the bytes, so it is dropped rather than
    // returned in part.
    return ranOut();
}

std::optional<TextEncoding> MetaCharsetPrescan::xmlDeclaration() const {
    if (bytes_.substr(0, 5) != "<?xml") return std::nullopt;
    std::string_view declaration = bytes_.substr(0, bytes_.find('>'));
    // Without a ">" the slice above is all of the bytes: the declaration is unfinished and names
    // nothing.
    if (declaration.size() == bytes_.size()) return std::nullopt;
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return std::nullopt;
    // Blanks and control characters alike may stand around the "=".
    auto skipSpace = [&] {
        while (at < declaration.size() && static_cast<unsigned char>(declaration[at]) <= 0x20) ++at;
    };
    // The length of "encoding".
    at += 8;
    skipSpace();
    if (at == declaration.size() || declaration[at] != '=') return std::nullopt;
    ++at;
    skipSpace();
    if (at == declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return std::nullopt;
    std::size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view label = declaration.substr(at + 1, end - at - 1);
    // A label holding a blank or control character is refused, not trimmed.
    if (std::any_of(label.begin(), label.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; }))
        return std::nullopt;
    return readable(TextEncoding::forLabel(label));
}

bool MetaCharsetPrescan::startsHere(std::string_view text) const {
    // The slice is no longer than `text`, so a match can only be at 0, and a slice cut short by
    // the end cannot match. at_ must not be past the end, or substr throws.
    return findCaseless(bytes_.substr(at_, text.size()), text, 0) == 0;
}

void MetaCharsetPrescan::skipBlanks() {
    while (at_ < bytes_.size() && isBlank(bytes_[at_])) ++at_;
}

}  // namespace platform
