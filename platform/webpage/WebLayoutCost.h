#pragma once
// What laying a page out and drawing it will cost litehtml beyond its elements, counted on
// the tree litehtml built of it (parsed, styled, its tables fixed up) before its first
// layout.
//
// litehtml places each float by walking the floats already placed at every float edge below
// the line: n floats in one flow take it some n³ steps (1,000 floats one under the other,
// half a second; the 9,900 floated paragraphs of a 79 KB page, 10–16 s). It lays a table's
// cells out for their narrowest and widest widths and then at their width, so what lies in k
// nested tables is laid out about 3^k times (ten tables around 1,000 words, 9 s). It lays
// what a float or an inline block of no width of its own holds out at the width offered and
// again at the width that took, so what lies in k such boxes nested is laid out 2^k times
// (20 floats one in another, each beside a word, 1.9 s; 58 held the main thread past
// 400 s); given a width, or placed absolutely, a box is laid out at one width only. And it
// draws a stacking context once for each z-index value of its positioned elements, walking
// every element each time (9,000 positioned elements each with its own value, 1.5 s a
// frame). How many floats, which tables and shrinking boxes lie around each element and
// which z-index values are used is what the built tree says exactly; read from the page's
// text instead, it would take a model of every way the HTML parser and litehtml's style
// reading can make an element float or a table, and a model misses some.
//
// The count errs high where that is simple: every float is taken to share one flow with all
// the others, every element of the page to be walked for each z-index value, and every box
// of no width of its own to be laid out twice, though one whose content fills the width
// offered is laid out once.

#include <litehtml/litehtml.h>

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

class WebLayoutCost {
public:
    // Each well under a second on this busy machine, also laid out twice (a picture that
    // arrives lays the page out again).
    // Floats × (floats² + elements and pieces of text) × 3 for each level of tables around
    // each float: 1,000 floats one under the other took litehtml 0.5 s to lay out, 500 of
    // them in two tables 0.4 s; at the limit, 790 floats 0.2 s (0.8 s of the browser's main
    // thread in all).
    static constexpr double kMaxFloatPlacements = 5e8;
    // Elements and pieces of text, each × 3 for each table and × 2 for each box shrunk to fit
    // it lies in: 190,000 words in three nested tables (5 million) took 1.1 s, ten tables
    // around 1,000 words 9 s, 18 nested floats each beside a word (1.6 million) 0.64 s. Pages
    // just under the limit, laid out twice, on this machine under a load of 7 to 11: 17 such
    // floats or inline blocks 0.53 to 0.62 s, 35,000 words in three tables 0.54 s, 140 in
    // seven tables 0.11 s.
    static constexpr double kMaxLayouts = 1e6;
    // z-index values × elements and pieces of text, walked each time the page is drawn: 9,000
    // positioned elements each with its own took 1.5 s a frame, 3,000 (at the limit) 0.1 s.
    static constexpr double kMaxZIndexDraws = 2e7;

    // The tree under `root` (the document's, with its text pieces); nothing for none.
    explicit WebLayoutCost(const litehtml::element::ptr& root);

    // What is past its limit, said for the log ("1200 floats to place ..."); nothing when
    // the page may be laid out.
    std::optional<std::string> excess() const;

    std::size_t elements() const { return elements_; }  // pieces of text included
    std::size_t floats() const { return floats_; }
    std::size_t tableLevels() const { return tableLevels_; }  // around one element, at most
    // Floats and inline blocks of no width of their own around one element, at most.
    std::size_t shrinkingLevels() const { return shrinkingLevels_; }
    std::size_t zIndexes() const { return zIndexes_; }  // of positioned elements, distinct
    // Elements and pieces of text, each as often as litehtml lays it out (see kMaxLayouts).
    double layouts() const { return layouts_; }

private:
    std::size_t elements_ = 0;
    std::size_t floats_ = 0;
    std::size_t tableLevels_ = 0;
    std::size_t shrinkingLevels_ = 0;
    std::size_t zIndexes_ = 0;
    double layouts_ = 0;       // each element × 3 for each table around it, × 2 for each box shrunk to fit
    double floatLayouts_ = 0;  // the same, of the floats alone
};

}  // namespace platform
