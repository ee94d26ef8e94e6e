// The web view's own style sheet lays elements out as browsers' default sheets do, measured
// on small pages after layout: where pieces of text and element boxes went, and a pixel where
// a colour is the point.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/platform/webpage/LaidOutPage.h"

namespace {

using tavo::testing::LaidOutPage;

// Vertical distances are checked exactly, as multiples of this: text two lines further down lies 2
// * 22 = 44 pixels lower, which leaves one empty line between.
constexpr int kLine = 22;      // one line of the 16-pixel body text
// Compared with a strict "greater than", so a gap of 8 pixels or less between two words counts as
// collapsed.
constexpr int kBlank = 2 * 4;  // more than one blank of it: blanks were kept

// Where `text` (its `index`-th piece) was laid out; a box far off when it was not, so that a
// comparison fails with the position in its message.
litehtml::position at(const LaidOutPage& page, const std::string& text, std::size_t index = 0) {
    // A piece is a single word here: "line one" and "line two" give two boxes for "line", and
    // index 1 is the one on the second line.
    auto boxes = page.textBoxes(text);
    if (index < boxes.size()) return boxes[index];
    // ADD_FAILURE marks the test as failed but does not leave the function, so the caller still
    // gets a box to compute with. That box has no height either, so a check for a height of 0
    // fails only through this message.
    ADD_FAILURE() << "no piece of text \"" << text << "\" #" << index;
    return litehtml::position(-1000, -1000, 0, 0);
}

// `second` starts a line of its own below `first`, at the same left edge, `lines` lines down.
void expectLinesApart(const LaidOutPage& page, const std::string& first, const std::string& second, int lines,
                      std::size_t secondIndex = 0) {
    // The first text is taken at its first occurrence. `secondIndex` is needed only where both
    // texts are the same word.
    auto a = at(page, first), b = at(page, second, secondIndex);
    // Equal left edges show a new line only if `first` itself starts one, so callers pass a text
    // that stands at the start of its line.
    EXPECT_EQ(b.x, a.x) << "\"" << second << "\" starts no line of its own";
    EXPECT_EQ(b.y - a.y, lines * kLine);
}

// The checks are generic lambdas taking `auto& p`; storing them in this function type fixes `p` as
// a LaidOutPage.
struct Case {
    const char* what;
    std::string page;
    std::function<void(LaidOutPage&)> expect;
};

// The trace puts the case's `what` into the message of a failure inside its lambda. A page that is
// not built ends the whole run of cases, as ASSERT_TRUE returns from this function; an ASSERT
// inside a lambda leaves only that lambda, and the next case still runs.
void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LaidOutPage page(c.page);
        ASSERT_TRUE(page.built());
        c.expect(page);
    }
}

// The line count runs from the first text to the second, empty lines included: "x" and "a" with
// one empty line between are 2 apart, or 44 pixels.
TEST(WebStyleSheetTest, ABrEndsItsLine) {
    check({
        {"in a paragraph", "<p>line one<br>line two</p>", [](auto& p) { expectLinesApart(p, "line", "line", 1, 1); }},
        {"in a div", "<div>a<br>b</div>", [](auto& p) { expectLinesApart(p, "a", "b", 1); }},
        {"in a list item", "<ul><li>a<br>b</ul>", [](auto& p) { expectLinesApart(p, "a", "b", 1); }},
        {"in a table cell", "<table><tr><td>a<br>b</td></tr></table>",
         [](auto& p) { expectLinesApart(p, "a", "b", 1); }},
        {"inside an inline element", "<p>a <b>bold<br>next</b> c</p>",
         [](auto& p) {
             // The break sits inside the b element, yet "next" must go back to the left edge of
             // the paragraph, where "a" stands.
             expectLinesApart(p, "a", "next", 1);
             // The end of the b element breaks nothing: "c" goes on in the line that "next" began.
             EXPECT_EQ(at(p, "c").y, at(p, "next").y);
         }},
        {"two in a row leave a blank line", "<div>a<br><br>b</div>", [](auto& p) { expectLinesApart(p, "a", "b", 2); }},
        {"one at the end of a paragraph adds no line", "<p>a<br></p><p>b</p>",
         [](auto& p) { EXPECT_EQ(at(p, "b").y - at(p, "a").y, kLine + 16); }},
        // A br with nothing before it on its line ends an empty line.
        {"at a block's start", "<div>x</div><div><br>a</div>", [](auto& p) { expectLinesApart(p, "x", "a", 2); }},
        {"alone in a block", "<div>x</div><div><br></div><div>y</div>",
         [](auto& p) { expectLinesApart(p, "x", "y", 2); }},
        {"two at a block's start", "<div>x</div><div><br><br>a</div>",
         [](auto& p) { expectLinesApart(p, "x", "a", 3); }},
        {"at the start of an inline element", "<div>x</div><div><b><br>a</b></div>",
         [](auto& p) { expectLinesApart(p, "x", "a", 2); }},
        {"after an empty inline element", "<div>x</div><div><span></span> <br>a</div>",
         [](auto& p) { expectLinesApart(p, "x", "a", 2); }},
        {"after a block", "<div>x<div>a</div><br>b</div>", [](auto& p) { expectLinesApart(p, "a", "b", 2); }},
        {"after an inline element's text", "<div><b>x</b><i><br>a</i></div>",
         [](auto& p) { expectLinesApart(p, "x", "a", 1); }},
        {"in centred text each line is centred", "<p style=\"text-align:center\">aaaa<br>b</p>",
         [](auto& p) {
             // Centred lines of different width have different left edges, so expectLinesApart
             // cannot be used and the middles are compared. Dividing by 2.0 keeps the half pixel
             // of an odd width: a box at 140 that is 33 wide has its middle at 156.5.
             auto wide = at(p, "aaaa"), narrow = at(p, "b");
             EXPECT_EQ(narrow.y - wide.y, kLine);
             EXPECT_NEAR(narrow.x + narrow.width / 2.0, wide.x + wide.width / 2.0, 1.0);
         }},
    });
}

TEST(WebStyleSheetTest, HiddenElementsTakeNoPlace) {
    // Each hidden thing stands between "x" and "y", which are then one line apart.
    const std::vector<std::string> hidden = {
        "<p hidden>gone</p>",           "<div hidden><p>gone</p></div>",
        "<dialog>gone</dialog>",        "<iframe>gone</iframe>",
        "<iframe><p>gone</p></iframe>", "<noembed>gone</noembed>",
        "<noframes>gone</noframes>",    "<datalist><option>gone</option></datalist>",
    };
    // Hidden text may have no box or boxes without height. The inner loop accepts both, since it
    // looks only at boxes that exist.
    for (const auto& element : hidden) {
        SCOPED_TRACE(element);
        LaidOutPage page("<div>x</div>" + element + "<div>y</div>");
        // An element that kept even one line of its own would put "y" 44 pixels below "x" instead
        // of 22.
        expectLinesApart(page, "x", "y", 1);
        // A frame's text is its markup, read as text.
        for (const char* text : {"gone", "<p>gone</p>"})
            for (const auto& box : page.textBoxes(text)) EXPECT_EQ(box.height, 0) << text;
    }
    // With the `open` attribute the dialog stands in the flow like a plain block: its text shares
    // the left edge of "x" and takes one line.
    LaidOutPage open("<dialog open>shown</dialog><div>x</div>");
    expectLinesApart(open, "shown", "x", 1);
    // Details not open show their summary alone.
    LaidOutPage details(
        "<div>x</div><details><summary>s</summary><p>gone</p></details><div>y</div>"
        "<details open><summary>t</summary><p>shown</p></details>");
    expectLinesApart(details, "x", "s", 1);
    // One line from the summary to "y" means that the closed paragraph adds neither height nor
    // margins.
    expectLinesApart(details, "s", "y", 1);
    // Unlike the loop above, this needs a box for "gone" to exist, because `at` reports a missing
    // one as a failure.
    EXPECT_EQ(at(details, "gone").height, 0);
    // Only the order is checked, since the paragraph's own margin adds to the distance.
    EXPECT_GT(at(details, "shown").y, at(details, "t").y);
}

TEST(WebStyleSheetTest, BlocksListsAndTablesAreLaidOutAsBrowsersDo) {
    check({
        {"blanks kept and a line of its own in listing, xmp and plaintext",
         "<span>s</span><listing>a    b</listing><xmp>c    d</xmp><plaintext>e    f",
         [](auto& p) {
             EXPECT_GT(at(p, "a").y, at(p, "s").y);
             // Each pair names the two letters on either side of four blanks, one pair for each of
             // the three elements.
             for (const char* pair : {"ab", "cd", "ef"}) {
                 auto left = at(p, std::string(1, pair[0])), right = at(p, std::string(1, pair[1]));
                 // The gap runs from the right edge of the left letter to the left edge of the
                 // right one, so the letters' widths do not count.
                 EXPECT_GT(right.x - (left.x + left.width), kBlank) << pair << ": blanks collapsed";
                 EXPECT_EQ(left.x, 8) << pair;
             }
             // The margins of neighbouring blocks collapse into one of 16 pixels, giving 22 + 16 =
             // 38. Both margins added up would give 54.
             EXPECT_EQ(at(p, "c").y - at(p, "a").y, kLine + 16) << "no margins between";
         }},
        {"blanks kept in a text area", "<textarea>a    b</textarea>",
         [](auto& p) { EXPECT_GT(at(p, "b").x - (at(p, "a").x + at(p, "a").width), kBlank); }},
        {"a search block", "<span>a</span><search>b</search>", [](auto& p) { expectLinesApart(p, "a", "b", 1); }},
        {"nested lists have no margins above and below", "<ul><li>a<ul><li>b</ul><li>c</ul>",
         [](auto& p) {
             // With a margin of 16 the inner list would start 38 pixels below "a" instead of 22.
             EXPECT_EQ(at(p, "b").y - at(p, "a").y, kLine);
             EXPECT_EQ(at(p, "c").y - at(p, "b").y, kLine);
         }},
        {"menu and dir are lists with margins", "<menu><li>a</menu><dir><li>b</dir>",
         [](auto& p) {
             // 8 is the body's margin and 40 the list's indent, so the text starts at 48.
             EXPECT_EQ(at(p, "a").x, 8 + 40);
             EXPECT_EQ(at(p, "b").y - at(p, "a").y, kLine + 16);
         }},
        {"a table's header and footer rows are laid out",
         "<table><thead><tr><td>h</td></tr></thead><tbody><tr><td>b</td></tr></tbody>"
         "<tfoot><tr><td>f</td></tr></tfoot></table>",
         [](auto& p) {
             for (const char* text : {"h", "b", "f"}) EXPECT_GT(at(p, text).height, 0) << text;
             EXPECT_LT(at(p, "h").y, at(p, "b").y);
             EXPECT_LT(at(p, "b").y, at(p, "f").y);
         }},
        {"cells are centred in their row's height",
         "<table><tr><td>one</td><td><div>a</div><div>b</div><div>c</div></td></tr></table>",
         [](auto& p) { EXPECT_EQ(at(p, "one").y, at(p, "b").y); }},
        {"a cell's own vertical alignment",
         "<table><tr><td style=\"vertical-align:top\">one</td>"
         "<td><div>a</div><div>b</div><div>c</div></td></tr></table>",
         [](auto& p) { EXPECT_EQ(at(p, "one").y, at(p, "a").y); }},
        {"a rule is a line drawn with a border all round", "<hr>",
         [](auto& p) {
             // The box is tested before it is read, as a page without the element gives none.
             auto rule = p.elementBox("hr");
             ASSERT_TRUE(rule);
             // A one-pixel border above and below an empty box gives 2. The width is what the
             // body's margins leave: 8 + 304 + 8 = 320.
             EXPECT_EQ(rule->height, 2);
             EXPECT_EQ(rule->width, 304);
         }},
        {"a fieldset's border and padding", "<fieldset>x</fieldset>",
         [](auto& p) {
             // From the left: the body's margin, then the fieldset's margin, border and padding,
             // 24 pixels in all.
             EXPECT_EQ(at(p, "x").x, 8 + 2 + 2 + 12);
             auto box = p.elementBox("fieldset");
             ASSERT_TRUE(box);
             // The strip is the top two pixel rows of the box. More pixels than its width cannot
             // come from one row alone, so the border is drawn in both.
             EXPECT_GT(p.pixelsIn(litehtml::position(box->x, box->y, box->width, 2)), box->width);
         }},
        {"marked text on yellow", "<p><mark>marked</mark></p>",
         [](auto& p) { EXPECT_GT(p.pixelsIn(at(p, "marked"), 0xFFFF00), 0); }},
    });
}

TEST(WebStyleSheetTest, NestedListsChangeTheirMarkers) {
    // The lists nest in the order a to e, with "d" in a numbered list between bulleted ones; "f"
    // stands in a list outside them all.
    LaidOutPage page("<ul><li>a<ul><li>b<ul><li>c<ol><li>d<ul><li>e</ul></ol></ul></ul></ul><menu><li>f</menu>");
    ASSERT_TRUE(page.built());
    auto marker = [&page](const char* item) { return page.propertyAround(item, "list-style-type"); };
    EXPECT_EQ(marker("a"), "disc");
    EXPECT_EQ(marker("b"), "circle");
    EXPECT_EQ(marker("c"), "square");
    EXPECT_EQ(marker("d"), "decimal");
    // The numbered list does not start the bullets again: "e" is still below three bulleted lists
    // and keeps the square of the third level.
    EXPECT_EQ(marker("e"), "square");
    // The menu stands at the top level, so its marker starts again with the disc.
    EXPECT_EQ(marker("f"), "disc");
}

}  // namespace
