// What laying a page out and drawing it would cost, counted on the tree litehtml built of it:
// pages under every limit of the page scan that would take litehtml seconds are named by
// what is over, however the page asks for its floats, tables and z-index values; ordinary
// pages are not; and what the tree holds is counted as litehtml made it (the parser's copies
// of an element, the tables litehtml makes around a lone cell, the first of two style
// attributes).
#include <gtest/gtest.h>
#include <litehtml/litehtml.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/webpage/HtmlContainer.h"
#include "platform/webpage/WebDocument.h"
#include "platform/webpage/WebLayoutCost.h"
#include "platform/webpage/WebPageScan.h"
#include "server/services/WebPages.h"

namespace {

using platform::WebLayoutCost;

std::string copies(const std::string& unit, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += unit;
    return text;
}

std::string withSheet(const std::string& css, const std::string& body) {
    return "<html><head><style>" + css + "</style></head><body>" + body + "</body></html>";
}

// A page as the web view builds it: let through by the scan, then parsed and styled by
// litehtml, not laid out.
class BuiltPage {
public:
    explicit BuiltPage(const std::string& html) : scan_(html) {
        document_ = platform::buildWebDocument(scan_.html(), container_);
    }
    ~BuiltPage() { document_.reset(); }  // before its container

    const platform::WebPageScan& scan() const { return scan_; }
    WebLayoutCost cost() const { return WebLayoutCost(document_->root()); }

private:
    platform::WebPageScan scan_;
    platform::HtmlContainer container_{{}, 320, 568};
    std::shared_ptr<litehtml::document> document_;
};

struct LayoutCase {
    const char* what;
    std::string page;
    const char* excess;  // what the refusal names; nullptr: laid out
};

// Each page let through by the scan, and refused by its layout cost for what is named, or not.
void expectLayoutExcesses(const std::vector<LayoutCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BuiltPage page(c.page);
        ASSERT_FALSE(page.scan().excess()) << *page.scan().excess();
        auto excess = page.cost().excess();
        EXPECT_EQ(excess.has_value(), c.excess != nullptr) << excess.value_or("");
        if (excess && c.excess) {
            EXPECT_NE(excess->find(c.excess), std::string::npos) << *excess;
        }
    }
}

TEST(WebLayoutCostTest, FloatsNestedTablesAndZIndexValuesPastTheirLimitsAreNamed) {
    // Each just past its limit, or a little more, with words where elements may be anything:
    // building pages costs the tests' time.
    const std::string floats = copies("<p>x</p>", 900);
    const std::string words = copies("a ", 100), manyWords = copies("a ", 10'000);
    std::string zIndexes, hiddenZIndexes, ordinaryFloats;
    for (int i = 0; i < 1100; ++i) {
        zIndexes += "<p style=\"position:absolute;z-index:" + std::to_string(i) + "\">x</p>";
        hiddenZIndexes += "<p style=\"position:absolute;z-index:" + std::to_string(i) + "\" style>x</p>";
    }
    for (int i = 0; i < 50; ++i) ordinaryFloats += "<div class=\"tile\"><img src=\"a.png\"><p>" + words + "</p></div>";
    const std::vector<LayoutCase> cases = {
        {"floats by a rule", withSheet("p{float:left}", floats), "floats to place"},
        // The parser keeps the first of two attributes of one name.
        {"floats by the first of two style attributes", copies("<p style=\"float:left;width:300px\" style>x</p>", 900),
         "floats to place"},
        {"a few hundred floats in nested tables",
         withSheet("p{float:left;width:300px}", copies("<table><tr><td>", 3) + copies("<p>x</p>", 500)),
         "floats to place"},
        {"text in ten nested tables", copies("<table><tr><td>", 10) + words, "levels of tables"},
        {"text in nested table cells made by a rule", withSheet("div{display:table-cell}", copies("<div>", 10) + words),
         "levels of tables"},
        {"text in tables made by style attributes", copies("<div style=\"display:table\">", 10) + words,
         "levels of tables"},
        {"text in tables made by the first of two style attributes",
         copies("<div style=\"display:table\" style>x ", 13), "levels of tables"},
        // litehtml gives an element the display of its name, whatever its namespace.
        {"text in rows of svg", copies("<svg><tr>", 10) + words, "levels of tables"},
        {"many z-index values", zIndexes + manyWords, "z-index values"},
        {"many z-index values by the first of two style attributes", hiddenZIndexes + manyWords, "z-index values"},
        {"floats that are none", withSheet("p{float:none}", floats), nullptr},
        {"a few floats beside text", withSheet(".tile{float:left;width:100px}", ordinaryFloats), nullptr},
        {"text in three nested tables", copies("<table><tr><td>", 3) + copies("a ", 5000), nullptr},
        {"a few z-index values",
         withSheet("p{position:relative;z-index:2} b{z-index:3}", copies("<p>x</p>", 1100) + manyWords), nullptr},
        {"the site's article", server::WebPages::articleHtml(), nullptr},
    };
    expectLayoutExcesses(cases);
}

// litehtml lays what a float or an inline block of no width of its own holds out twice, at
// the width offered and at the width that took, so each such box nested in another doubles
// the work: 58 floats one in another, each beside a word, held the main thread past 400 s.
// Refused by the count, such a page is never laid out here; the deepest ones let through lay
// out (twice) in about half a second.
TEST(WebLayoutCostTest, NestedBoxesShrunkToFitPastTheLimitAreNamed) {
    auto nested = [](const std::string& open, const std::string& close, std::size_t levels) {
        return copies(open, levels) + "x" + copies(close, levels);
    };
    const std::string floatBesideAWord = "<div style=\"float:left\">a ",
                      inlineBlockBesideAWord = "<div style=\"display:inline-block\">a ";
    const std::vector<LayoutCase> cases = {
        {"floats each beside a word, 17 deep", nested(floatBesideAWord, "</div>", 17), nullptr},
        {"floats each beside a word, 18 deep", nested(floatBesideAWord, "</div>", 18), "boxes shrunk to fit"},
        {"the 2 KB page as it was filed: 58 floats each holding the next",
         nested("<div style=\"float:left\">x\n", "</div>", 58), "boxes shrunk to fit"},
        {"inline blocks each beside a word, 17 deep", nested(inlineBlockBesideAWord, "</div>", 17), nullptr},
        {"inline blocks each beside a word, 18 deep", nested(inlineBlockBesideAWord, "</div>", 18),
         "boxes shrunk to fit"},
        {"floats and inline blocks in turn, 16 deep",
         nested(floatBesideAWord + inlineBlockBesideAWord, "</div></div>", 8), nullptr},
        {"floats and inline blocks in turn, 18 deep",
         nested(floatBesideAWord + inlineBlockBesideAWord, "</div></div>", 9), "boxes shrunk to fit"},
        {"spans floated by a rule, 18 deep", withSheet("span{float:right}", nested("<span>a ", "</span>", 18)),
         "boxes shrunk to fit"},
        // Laid out once at their width: each level costs what one block does.
        {"floats of a width of their own, 58 deep", nested("<div style=\"float:left;width:90%\">a ", "</div>", 58),
         nullptr},
        {"inline blocks of a width of their own, 58 deep",
         nested("<div style=\"display:inline-block;width:300px\">a ", "</div>", 58), nullptr},
        {"absolutely positioned boxes, 58 deep", nested("<div style=\"position:absolute\">a ", "</div>", 58), nullptr},
    };
    expectLayoutExcesses(cases);
}

// What the parser and litehtml make of a page, where its text says otherwise.
TEST(WebLayoutCostTest, TheTreeIsCountedAsLitehtmlBuiltIt) {
    struct Case {
        const char* what;
        std::string page;
        std::size_t floats, tableLevels, zIndexes;
    };
    const Case cases[] = {
        {"a float closed by an unknown end tag and copied", "<f><b style=float:right></e>x", 2, 0, 0},
        {"a float opened again in each paragraph", "<p><b style=\"float:left\">x</p><p>y</p><p>z</p>", 3, 0, 0},
        {"the first of two style attributes", "<p style=\"float:left\" style=\"float:none\">x</p>", 1, 0, 0},
        {"a floated body", "<body style=\"float:left\"><p>x</p>", 1, 0, 0},
        {"rows and cells in svg", "<svg><th/><g><tr><td>x</td></tr></g></svg>", 0, 1, 0},
        {"a table made around a lone cell, in another",
         "<div style=\"display:table-cell\"><div style=\"display:table-cell\">x</div></div>", 0, 2, 0},
        {"an inline table in a table", "<table><tr><td><span style=\"display:inline-table\">x</span></td></tr></table>",
         0, 2, 0},
        {"a table rule after a block holding a brace", "<style>{{}.{display:table}</style><a class>x", 0, 1, 0},
        {"z-index values of positioned elements, auto as 0",
         "<p style=\"position:absolute\">x</p><p style=\"position:fixed;z-index:-1\">y</p>"
         "<p style=\"z-index:5\">z</p>",
         0, 0, 2},
        {"z-index values of rules and attributes",
         "<style>p{position:relative;z-index:3}</style><p>x</p><p>y</p><b style=\"position:absolute;z-index:4\">y</b>",
         0, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BuiltPage page(c.page);
        auto cost = page.cost();
        EXPECT_EQ(cost.floats(), c.floats);
        EXPECT_EQ(cost.tableLevels(), c.tableLevels);
        EXPECT_EQ(cost.zIndexes(), c.zIndexes);
    }
}

}  // namespace
