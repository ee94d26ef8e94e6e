/*
 * Turns markup into styled text, hands it to the text view beneath for drawing, and answers taps
 * on it. setText swaps the line breaks, then attributedTextOfMarkup walks the result once, keeping
 * a stack of styles that font tags push and pop, and the finished text goes to setAttString.
 * Measuring, plainText and the touch rule work from that stored text, so they follow the last
 * setText.
 */
#include "app/detail/RichLabel.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/graphics/AttributedTextLayout.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace tavo {

using namespace platform;

namespace {

const TextStyle kPlainStyle{Font::systemFont(12), Color::black()};

// The value of attribute `name` inside a tag's text, quoted or not.
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    // The name counts only at the start of a word and directly before "=", so "size" inside
    // "fontsize=12" is passed over and the search goes on behind it. In "font size=12
    // color='#4a4a4a'" the unquoted value runs from after "=" to the next space and gives "12"; a
    // quoted value runs to the same quote character, and without that closing quote there is no
    // value.
    std::size_t at = tag.find(name);
    while (at != std::string_view::npos) {
        std::size_t after = at + name.size();
        bool wordStart = at == 0 || tag[at - 1] == ' ';
        if (wordStart && after < tag.size() && tag[after] == '=') {
            std::size_t begin = after + 1;
            if (begin < tag.size() && (tag[begin] == '\'' || tag[begin] == '"')) {
                std::size_t end = tag.find(tag[begin], begin + 1);
                if (end == std::string_view::npos) return std::nullopt;
                return std::string(tag.substr(begin + 1, end - begin - 1));
            }
            std::size_t end = tag.find(' ', begin);
            return std::string(tag.substr(begin, end == std::string_view::npos ? end : end - begin));
        }
        at = tag.find(name, after);
    }
    return std::nullopt;
}

// The style comes in as a copy of the enclosing one, so an attribute that is missing or unusable
// leaves the inherited value: "size=abc" reads as 0 and keeps the font, and "color='#12g456'"
// stops at the "g" and keeps the colour.
TextStyle styleOfFontTag(std::string_view tag, TextStyle style) {
    if (auto size = attribute(tag, "size")) {
        double points = std::strtod(size->c_str(), nullptr);
        if (points > 0 && points < 200) style.font = Font::systemFont(points);
    }
    if (auto colour = attribute(tag, "color"); colour && colour->size() == 7 && (*colour)[0] == '#') {
        char* end = nullptr;
        unsigned long rgb = std::strtoul(colour->c_str() + 1, &end, 16);
        if (end && *end == '\0') style.color = Color::hex(static_cast<std::uint32_t>(rgb));
    }
    return style;
}

// Appends `text` with its entities read.
void appendDecoded(std::string& out, std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&#39;", '\''}};
    // One pass, and what was written out is not read again: "&amp;lt;" becomes "&lt;" and stays
    // so. An "&" that starts none of the listed entities is copied as it stands.
    for (std::size_t i = 0; i < text.size();) {
        bool matched = false;
        if (text[i] == '&') {
            for (const auto& [entity, character] : kEntities) {
                if (text.substr(i, entity.size()) == entity) {
                    out += character;
                    i += entity.size();
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) out += text[i++];
    }
}

}  // namespace

RichLabel::RichLabel() : RichLabel(Rect{}) {}

RichLabel::RichLabel(const Rect& frame) : CTView(frame) { setConstrained(true); }

void RichLabel::assembleSubviews() {
    CTView::assembleSubviews();
    addGestureRecognizer(make<TapGestureRecognizer>([](GestureRecognizer& tap) {
        if (auto label = std::dynamic_pointer_cast<RichLabel>(tap.view()))
            label->touchAt(tap.locationInView(label.get()));
    }));
}

std::string RichLabel::escapedText(std::string_view text) {
    return platform::escapedMarkup(text, platform::MarkupQuotes::Numeric);
}

std::shared_ptr<const AttributedText> RichLabel::attributedTextOfMarkup(std::string_view markup) {
    auto text = std::make_shared<AttributedText>();
    std::vector<TextStyle> styles{kPlainStyle};
    std::string pending;
    // Text gathers in pending as long as its style holds. It must be flushed before the stack
    // changes, or the run would take the style of the tag that follows it.
    auto flush = [&] {
        text->append(std::string_view(pending), styles.back());
        pending.clear();
    };
    std::size_t i = 0;
    while (i < markup.size()) {
        std::size_t open = markup.find('<', i);
        appendDecoded(pending, markup.substr(i, open == std::string_view::npos ? open : open - i));
        if (open == std::string_view::npos) break;
        std::size_t close = markup.find('>', open);
        std::string_view tag =
            close == std::string_view::npos ? std::string_view{} : markup.substr(open + 1, close - open - 1);
        if (tag.starts_with("font ") || tag == "font") {
            flush();
            styles.push_back(styleOfFontTag(tag, styles.back()));
        } else if (tag == "/font") {
            flush();
            // The plain style at the bottom stays on the stack, so a surplus closing tag changes
            // nothing and styles.back() remains valid. A font tag left open styles the text to the
            // end.
            if (styles.size() > 1) styles.pop_back();
        } else {
            // Not a tag this label knows: shown as written.
            pending += '<';
            // Only the "<" is consumed, so a real tag further on is still found: in "a<b<font
            // size=14>c" the first try reads "b<font size=14", shows "<", and the next round meets
            // the font tag.
            i = open + 1;
            continue;
        }
        i = close + 1;
    }
    flush();
    return text;
}

// text_ keeps the markup as given; only the shown copy has its breaks replaced, so "a\nb" with an
// empty replacement shows "ab". The replacement is read here, so changing it later has no effect
// until the next setText.
void RichLabel::setText(std::string markup) {
    text_ = std::move(markup);
    std::string shown;
    for (std::size_t at = 0;;) {
        std::size_t breakAt = text_.find('\n', at);
        shown += std::string_view(text_).substr(at, breakAt == std::string::npos ? breakAt : breakAt - at);
        if (breakAt == std::string::npos) break;
        shown += paragraphReplacement_;
        at = breakAt + 1;
    }
    setAttString(attributedTextOfMarkup(shown));
}

const std::string& RichLabel::plainText() const {
    static const std::string kEmpty;
    return attString() ? attString()->text() : kEmpty;
}

Size RichLabel::optimumSize() const {
    // Without text the height is zero and the width is kept, with no layout made.
    if (!attString() || attString()->isEmpty()) return {bounds().width(), 0};
    return AttributedTextLayout::suggestedSize(*attString(), {bounds().width(), 0});
}

void RichLabel::touchAt(Point point) {
    // A tap on character 90 gives 91 and is ignored; one on character 91 gives 92 and reports.
    auto index = characterIndexAt(point);
    // The first character starting right of the point follows the one under it.
    if (!index || *index + 1 < kFinishIndex) return;
    if (auto target = delegate()) target->richLabelFinish();
}

}  // namespace tavo
