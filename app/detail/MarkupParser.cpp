#include "app/detail/MarkupParser.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace tavo {
namespace {

using platform::AttributedText;

// Group 1: the text before a code (lazy); group 2: a code or the end of the text.
constexpr std::u16string_view kMarkupRule = u"(.*?)(\\[`[x,mo,mk]+_[^\\]]+`\\]|\\Z)";
// ICU steps for one readable part: the worst text of 2,000 units takes a small share of
// it; a rule stopped by it leaves the rest as plain text.
constexpr long kWorkLimit = 2000;

const platform::RegularExpression& markupRule() {
    static const platform::RegularExpression rule = [] {
        auto compiled =
            platform::RegularExpression::compile(kMarkupRule, platform::RegularExpressionCaseInsensitive |
                                                                  platform::RegularExpressionDotMatchesLineSeparators);
        return std::move(compiled.value());
    }();
    return rule;
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }

}  // namespace

const platform::TextStyle& MarkupParser::textStyle() {
    static const platform::TextStyle style{platform::Font::boldSystemFont(12), platform::Color::rgb255(74, 74, 74)};
    return style;
}

std::u16string MarkupParser::readablePart(std::string_view markup) {
    std::u16string text = platform::toUtf16(markup);
    if (text.size() <= kMaxMarkupLength) return text;
    std::size_t cut = kMaxMarkupLength;
    if (isHighSurrogate(text[cut - 1])) --cut;  // keep a pair whole
    text.resize(cut);
    text += u"\u2026";
    return text;
}

platform::TextMatches MarkupParser::markupMatches(std::u16string_view text) {
    platform::TextMatches found = markupRule().matches(text, kWorkLimit);
    if (found.stoppedByLimit) {
        platform::logWarning("detail", "comment markup too costly; the rest shows as plain text");
        // The rest after the last match, as one match of plain text with no code.
        std::size_t from =
            found.matches.empty() ? 0 : found.matches.back().range().location + found.matches.back().range().length;
        platform::TextMatch rest;
        rest.groups = {platform::TextMatchRange{from, text.size() - from},
                       platform::TextMatchRange{from, text.size() - from}, platform::TextMatchRange{text.size(), 0}};
        found.matches.push_back(std::move(rest));
    }
    return found;
}

std::string MarkupParser::pictureNameOfCode(std::u16string_view code) {
    std::size_t end = code.find(u"`]");
    if (code.size() < 2 || end == std::u16string_view::npos || end < 2) return {};
    return platform::fromUtf16(code.substr(2, end - 2)) + ".png";
}

void MarkupParser::attrStringFromMarkup(std::string_view markup, AttributedText& total) {
    if (markup.empty()) return;
    std::u16string text = readablePart(markup);
    for (const auto& match : markupMatches(text).matches) aas(text, total, match);
}

void MarkupParser::aas(std::u16string_view markup, AttributedText& total, const platform::TextMatch& match) {
    if (match.range().length == 0) return;  // the empty matches at the end
    total.append(match.group(markup, 1), textStyle());
    std::u16string_view code = match.group(markup, 2);
    if (code.empty()) return;
    images_.push_back({pictureNameOfCode(code), total.length()});
    platform::TextStyle clear = textStyle();
    clear.color = platform::Color::clear();
    total.appendPlaceholder(kPlaceholderCharacter, clear, {kPictureAscent, kPictureDescent, kPictureWidth});
}

}  // namespace tavo
