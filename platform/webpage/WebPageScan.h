#pragma once
// A page read once, before any parser sees it: what building it would cost, and the text
// litehtml gets.
//
// litehtml builds an element for every tag, word, CJK character and blank, and its HTML
// parser keeps a record of every parse error with a copy of the open elements, and walks
// those open elements for every tag: a page of a few megabytes can take gigabytes and many
// seconds. The scan counts what the parser and litehtml would make (elements, the ones the
// parser opens again for misnested formatting, attributes, text pieces, the text measured,
// nesting, the characters that may each be a parse error, style rules, and what matching the
// style sheets' selectors may cost: see WebSelectorCost) with a light model of the HTML tree
// builder that errs on the high side, so the web view can refuse a page past the limits as
// a failed load instead of building it. (What laying the built page out and drawing it
// cost beyond its elements is counted on the tree litehtml built: WebLayoutCost.)
//
// The text: a run of blanks alone between two tags is cut to its first character where
// blanks collapse (litehtml makes one element per character of such a run, where a run in
// a text shares pieces, see splitWebText); inside pre, listing, textarea and plaintext, and
// in a page whose own style sheets mention white-space, every blank stays.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/webpage/WebSelectorCost.h"

namespace platform {

class WebPageScan {
public:
    // What a page may cost: a page at all of them at once takes litehtml about a second on
    // a busy machine and some 100 MB. The site's 200 KB article (846 elements, 68,000 pieces
    // of text, 198 KB of it to measure) is well within.
    static constexpr std::size_t kMaxElements = 10'000;         // tags, comments, reopened elements
    static constexpr std::size_t kMaxAttributes = 25'000;       // in all
    static constexpr std::size_t kMaxAttributesOfATag = 256;    // the parser compares each with each
    static constexpr std::size_t kMaxTextPieces = 100'000;      // words, CJK characters, blanks
    static constexpr std::size_t kMaxMeasuredText = 256 << 10;  // bytes of text laid out with pango
    static constexpr std::size_t kMaxDepth = 64;                // elements open at once
    static constexpr std::size_t kMaxErrorSources = 50'000;     // end tags, stray "<", "&", controls
    static constexpr double kMaxStyleMatches = 1e7;             // selectors × elements
    // Compounds tested by backtracking over ancestors and siblings (WebSelectorCost), the
    // default style sheet's and the page's: litehtml tests some 45 million a second on this
    // busy machine, so an estimate at the limit is a fifth of a second or less (the
    // estimate errs high: the dearest selector pages let through measured under 0.2 s).
    static constexpr double kMaxSelectorTests = 1e7;
    // What litehtml builds of the page's own style sheets: two million selectors took it
    // 14 s and 530 MB; one selector of two million compounds, past 7 GB (it copies the
    // left part at each); 300,000 declarations copied to 100 elements, 54 s and 3.4 GB.
    static constexpr std::size_t kMaxSelectors = 20'000;
    static constexpr std::size_t kMaxCompounds = 100'000;
    static constexpr std::size_t kMaxCompoundsOfASelector = 32;
    // Declarations × the elements each rule may match, the default sheet's and the page's.
    // 10,000 declarations copied to 100 elements took litehtml 0.8 s and 140 MB.
    static constexpr double kMaxDeclarationsApplied = 5e5;

    explicit WebPageScan(std::string_view page);

    // The page as litehtml is to get it.
    const std::string& html() const { return html_; }
    // What is past its limit, said for the log ("1048576 elements"); nothing when the page
    // may be laid out.
    std::optional<std::string> excess() const;

    std::size_t elements() const { return elements_; }
    std::size_t attributes() const { return attributes_; }
    std::size_t mostAttributesOfATag() const { return mostAttributesOfATag_; }
    std::size_t textPieces() const { return textPieces_; }
    std::size_t measuredText() const { return measuredText_; }
    std::size_t depth() const { return depth_; }
    std::size_t errorSources() const { return errorSources_; }
    std::size_t styleRules() const { return styleRules_; }
    double selectorTests() const { return selectorTests_; }

private:
    class Reader;

    std::string html_;
    std::size_t elements_ = 0;
    std::size_t attributes_ = 0;
    std::size_t mostAttributesOfATag_ = 0;
    std::size_t textPieces_ = 0;
    std::size_t measuredText_ = 0;
    std::size_t depth_ = 0;
    std::size_t errorSources_ = 0;
    std::size_t styleRules_ = 0;  // the page's selectors
    std::size_t compounds_ = 0;
    std::size_t mostCompounds_ = 0;
    double selectorTests_ = 0;
    double declarationsApplied_ = 0;
};

}  // namespace platform
