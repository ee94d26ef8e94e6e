// What a page would cost, read before litehtml sees it: pages past a limit are named by
// what is over, the site's pages are within, and runs of blanks between tags are cut where
// they collapse, so a page of blanks is a few elements and not one per byte.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <litehtml/litehtml.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/webpage/HtmlContainer.h"
#include "platform/webpage/WebCssText.h"
#include "platform/webpage/WebDocument.h"
#include "platform/webpage/WebPageScan.h"
#include "platform/ui/WebView.h"
#include "server/services/WebPages.h"

namespace {

using platform::WebPageScan;

// `unit` repeated to at most `bytes`.
std::string repeated(const std::string& unit, std::size_t bytes) {
    std::string text;
    while (text.size() + unit.size() <= bytes) text += unit;
    return text;
}

const std::string kPage = "<html><head><title>t</title></head><body><p>page</p></body></html>";
const std::size_t kUnderTheCap = platform::WebView::kMaxPageBytes - kPage.size() - 1;

struct ExcessCase {
    const char* what;
    std::string page;
    const char* excess;  // what the refusal names; nullptr: laid out
};

void expectExcesses(const std::vector<ExcessCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto excess = WebPageScan(c.page).excess();
        EXPECT_EQ(excess.has_value(), c.excess != nullptr) << excess.value_or("");
        // A case that expects no excess and gets one has failed above; there is no name to look for.
        if (excess && c.excess) {
            EXPECT_NE(excess->find(c.excess), std::string::npos) << *excess;
        }
    }
}

// A wrong expectation fails its case, in either direction, and the cases after it still run.
TEST(WebPageScanTest, AWrongExpectationFailsItsCaseInsteadOfEndingTheRun) {
    const std::string deep = kPage + repeated("<div>", 100 * 5);
    EXPECT_NONFATAL_FAILURE(expectExcesses({{"over a limit, expected within", deep, nullptr}}),
                            "elements open at once");
    EXPECT_NONFATAL_FAILURE(expectExcesses({{"within, expected over", kPage, "elements"}}), "excess.has_value()");
    EXPECT_NONFATAL_FAILURE(expectExcesses({{"over another limit", deep, "pieces of text"}}), "elements open at once");
}

TEST(WebPageScanTest, APagePastALimitIsNamedByWhatIsOver) {
    std::string style = "<style>" + repeated(".c{color:red}", 2000 * 13) + "</style>";
    const std::vector<ExcessCase> cases = {
        {"blanks after the page", kPage + repeated(" ", kUnderTheCap), nullptr},
        {"line feeds after the page", kPage + repeated("\n", kUnderTheCap), nullptr},
        {"deep nesting", kPage + repeated("<div>", kUnderTheCap), "elements open at once"},
        {"nesting just within", kPage + repeated("<div>", 60 * 5), nullptr},
        {"list items nested in sections", kPage + repeated("<li><section>", 33 * 13) + "x", "elements open at once"},
        {"many small elements", kPage + repeated("<b></b>", kUnderTheCap), "elements"},
        {"many words", kPage + repeated("a ", kUnderTheCap), "pieces of text"},
        {"many CJK characters", kPage + repeated("中", kUnderTheCap), "pieces of text"},
        {"one long word", kPage + repeated("a", kUnderTheCap), "bytes of text to measure"},
        {"blanks kept in pre", kPage + "<pre>" + repeated(" ", kUnderTheCap), "pieces of text"},
        {"many attributes on a tag", kPage + "<p" + repeated(" a", 600) + ">", "attributes on one tag"},
        {"many attributes", kPage + repeated("<p a b c d e f>", kUnderTheCap), "attributes"},
        {"stray end tags", kPage + repeated("</zz>", kUnderTheCap), "possible parse errors"},
        {"NUL characters", kPage + std::string(60'000, '\0'), "possible parse errors"},
        {"misnested formatting",
         kPage + "<div>" + repeated("<b x>", 40) + "</div>" + repeated("<div>x</div>", 3000 * 12), "elements"},
        {"a large table", kPage + "<table>" + repeated("<tr><td>x</td></tr>", kUnderTheCap), "elements"},
        {"style rules for many elements", style + kPage + repeated("<p>x</p>", 8000 * 8), "style rules"},
        {"a script is not markup", kPage + "<script>" + repeated("if(a<b)c();", 1'000'000) + "</script>", nullptr},
        {"the site's article", server::WebPages::articleHtml(), nullptr},
    };
    expectExcesses(cases);
}

// A page whose own style sheet is `css` over `body`.
std::string styled(const std::string& css, const std::string& body) {
    return "<html><head><style>" + css + "</style></head><body>" + body + "</body></html>";
}

// litehtml tries a selector's descendant (and general sibling) combinators against every
// chain of matching ancestors (earlier siblings) when the selector fails at its left end:
// such selectors over nesting within the depth limit are refused by what the backtracking
// may cost; ordinary selectors over the same page, and ordinary pages, are not.
TEST(WebPageScanTest, SelectorsThatBacktrackTooFarAreRefused) {
    const std::string nesting = repeated("<div>", 60 * 5) + "<span>x</span>";
    const std::string backtracking = "p div div div div div div div div div div span{color:red}";
    const std::string siblings = repeated("<b>x</b>", 100 * 8);
    std::string bigPage;
    for (int i = 0; i < 300; ++i)
        bigPage += "<div class=\"nav\"><ul><li><a href=\"#\">x</a></li><li><a href=\"#\">y</a></li></ul></div>";
    std::string bigSheet;
    for (int i = 0; i < 100; ++i) {
        std::string n = std::to_string(i);
        bigSheet += ".nav" + n +
                    " ul li a, .header .nav a:hover, ul li a, div > ul > li, h1 + p, li:first-child, "
                    "#main .c" +
                    n + " { color: red }\n";
    }
    const std::vector<ExcessCase> cases = {
        {"ten descendant steps over nesting", styled(backtracking, nesting), "selector tests"},
        {"the same in a media rule", styled("@media screen { /* { */ " + backtracking + " }", nesting),
         "selector tests"},
        // litehtml ends a rule's block at its first "}", braces inside it or not.
        {"the same after a block holding a brace", styled("{{}" + backtracking, nesting), "selector tests"},
        {"general siblings over siblings", styled("p ~ b ~ b ~ b ~ b{color:red}", siblings), "selector tests"},
        {"a place among many siblings",
         styled(repeated("b:nth-last-of-type(2){color:red}", 20 * 32), repeated("<b></b>", 9000 * 7)),
         "selector tests"},
        {"many selectors", styled(repeated("p,", 30'000 * 2) + "p{color:red}", "<p>x</p>"), "style selectors"},
        {"many compounds", styled(repeated(repeated("a ", 20 * 2) + "b{}", 6000 * 43), "<p>x</p>"),
         "compound selectors"},
        {"a long selector", styled(repeated("a ", 40 * 2) + "b{color:red}", "<p>x</p>"),
         "compound selectors in one selector"},
        {"many declarations for every element",
         styled("*{" + repeated("color:red;", 10'000 * 10) + "}", repeated("<b></b>", 100 * 7)), "style declarations"},
        {"one list of many selectors",
         styled(repeated("p,", 2000 * 2) + "p{color:red}", repeated("<p>x</p>", 8000 * 8)), "style rules"},
        {"empty selectors", styled("{color:red} , {} @media x { , a {} }", "<p>x</p>"), nullptr},
        {"one descendant step over nesting", styled("div span{color:red}", nesting), nullptr},
        {"three over nesting", styled("div div div span{color:red}", nesting), nullptr},
        {"classes over nesting", styled(".header .nav a, .a .b .c .d .e .f .g span{color:red}", nesting), nullptr},
        {"children over nesting", styled("div > div > div > div > div > span{color:red}", nesting), nullptr},
        {"the backtracking selector over little nesting", styled(backtracking, "<div><div><span>x</span></div></div>"),
         nullptr},
        {"siblings", styled("h1 ~ b, h1 + b, b:first-child{color:red}", siblings), nullptr},
        {"an ordinary large page and style sheet", styled(bigSheet, bigPage), nullptr},
    };
    expectExcesses(cases);
}

std::size_t elementsOf(const litehtml::element::ptr& element) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < element->get_children_count(); ++i) count += elementsOf(element->get_child(int(i)));
    return count;
}

// How deep the tree under `element` goes; with `anonymous` false, not counting the boxes
// litehtml makes without a tag around and inside table parts whose parents are not tables.
std::size_t depthOf(const litehtml::element::ptr& element, bool anonymous) {
    std::size_t deepest = 0;
    for (std::size_t i = 0; i < element->get_children_count(); ++i)
        deepest = std::max(deepest, depthOf(element->get_child(int(i)), anonymous));
    const bool made = element->get_tagName()[0] == '\0' && element->get_children_count() > 0;
    return deepest + (made && !anonymous ? 0 : 1);
}

litehtml::document::ptr laidOut(const std::string& html, platform::HtmlContainer& container) {
    auto document = platform::buildWebDocument(html, container);
    document->render(320);
    return document;
}

TEST(WebPageScanTest, BlanksBetweenTagsAreCutWhereTheyCollapse) {
    platform::HtmlContainer container({}, 320, 568);
    struct Case {
        const char* what;
        std::string page;
        std::size_t mostElements;
    };
    const Case cases[] = {
        {"after the page", kPage + repeated(" ", 1 << 20), 12},
        {"between elements", "<body>" + repeated("<b>x</b>" + std::string(1000, ' '), 100), 500},
        {"after text", kPage + "<p>x" + repeated(" ", 1 << 20) + "</p>", 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WebPageScan scan(c.page);
        ASSERT_FALSE(scan.excess());
        EXPECT_LE(elementsOf(laidOut(scan.html(), container)->root()), c.mostElements);
    }
}

// Where blanks are kept, litehtml makes a text of blanks alone into one element per blank:
// the scan counts each, so the pieces' limit bounds them.
TEST(WebPageScanTest, KeptBlanksCountAsTheElementsLitehtmlMakesOfThem) {
    platform::HtmlContainer container({}, 320, 568);
    const std::string blanks(3000, ' ');
    for (const std::string& page :
         {"<pre><b>a</b>" + blanks + "<b>b</b></pre>", "<textarea>" + blanks + "</textarea>" + "<p>x</p>"}) {
        SCOPED_TRACE(page.substr(0, 20));
        WebPageScan scan(page);
        ASSERT_FALSE(scan.excess());
        EXPECT_LE(elementsOf(laidOut(scan.html(), container)->root()), scan.elements() + scan.textPieces() + 16);
    }
    EXPECT_TRUE(WebPageScan("<pre><b>a</b>" + std::string(200000, ' ') + "<b>b</b></pre>").excess());
}

// In svg and math, style, title, textarea and the like hold markup, not raw text, up to
// where HTML starts again (a tag such as <b> or <p>, or an element that holds HTML, such as
// an svg title): what litehtml builds there is counted.
TEST(WebPageScanTest, SvgAndMathContentIsCountedAsTheParserReadsIt) {
    platform::HtmlContainer container({}, 320, 568);
    const std::string elements = repeated("<i>x</i>", 300 * 8);
    const std::pair<const char*, std::string> cases[] = {
        {"a style in svg", "<svg><style></svg>" + elements},
        {"a textarea in math", "<math><textarea><mtext>a</mtext></math>" + elements},
        {"a script in svg, closed by an end tag", "<svg><g><script></g></svg>" + elements},
        {"a style after an svg title", "<svg><title>t</title><style></svg>" + elements},
        {"a style in mglyph", "<math><mi><mglyph><style></math>" + elements},
        {"a style in an annotation", "<math><annotation-xml><style></math>" + elements},
        {"markup in a style in svg", "<svg><style>" + repeated("<g>x</g>", 300 * 8) + "</style></svg>"},
        {"a section of text in svg", "<svg><![CDATA[<style>]]></svg>" + elements},
        {"a style in an svg title holds raw text", "<svg><title><style>" + elements},
        {"a style after a tag that leaves svg holds raw text", "<svg><p><style>" + elements},
        {"a style in HTML in svg holds raw text", "<svg><foreignObject><div><style>" + elements},
        {"a style in an HTML annotation holds raw text",
         "<math><annotation-xml encoding=\"text/html\"><style>" + elements},
    };
    for (const auto& [what, page] : cases) {
        SCOPED_TRACE(what);
        WebPageScan scan(page);
        ASSERT_FALSE(scan.excess());
        EXPECT_LE(elementsOf(laidOut(scan.html(), container)->root()), scan.elements() + scan.textPieces() + 16);
    }
}

// Within a select the parser makes options and their groups only: it drops other tags, so
// what follows a style, xmp, iframe or plaintext there is text litehtml lays out, not raw
// text (found by the webpage fuzz target); an end tag there closes nothing outside it.
TEST(WebPageScanTest, WithinASelectTheParserMakesOptionsOnly) {
    platform::HtmlContainer container({}, 320, 568);
    const std::string words = repeated("a ", 2000 * 2);
    const std::pair<const char*, std::string> cases[] = {
        {"a style", "<select><style>" + words + "</style></select>"},
        {"an xmp in an option", "<select><option><xmp>" + words},
        {"an iframe in a group", "<select><optgroup><iframe>" + words},
        {"plaintext", "<select><plaintext>" + words},
        {"a title in a select in a table", "<table><tr><td><select><title>" + words},
        {"a style after an end tag of what lies outside", "<div><select></div><style>" + words},
        {"a style after a select closed by another", "<select><select><style>" + words},
    };
    for (const auto& [what, page] : cases) {
        SCOPED_TRACE(what);
        WebPageScan scan(page);
        ASSERT_FALSE(scan.excess());
        EXPECT_LE(elementsOf(laidOut(scan.html(), container)->root()), scan.elements() + scan.textPieces() + 16);
    }
    expectExcesses({
        {"words past the limit in a style in a select", "<select><style>" + repeated("a ", 60'000 * 2),
         "pieces of text"},
        {"words in a style after a select", "<select></select><style>" + repeated("a ", 60'000 * 2), nullptr},
    });
}

// litehtml takes the text in a style of svg as a style sheet, also where it is a section
// of text: its selectors are bounded as any other's.
TEST(WebPageScanTest, AStyleSheetInSvgIsBoundedAsAnyOther) {
    const std::string nesting = repeated("<div>", 60 * 5) + "<span>x</span>";
    const std::string backtracking = "p div div div div div div div div div div span{color:red}";
    expectExcesses({
        {"a style in svg", "<svg><style>" + backtracking + "</style></svg>" + nesting, "selector tests"},
        {"a section of text in a style in svg", "<svg><style><![CDATA[" + backtracking + "]]></style></svg>" + nesting,
         "selector tests"},
        {"text split by markup",
         "<svg><style>p div div div div <g>div div div</g> div div div span{color:red}</style>"
         "</svg>" +
             nesting,
         "selector tests"},
        {"an ordinary one", "<svg><style>circle{fill:red}</style><circle r=\"1\"/></svg>" + nesting, nullptr},
    });
}

// litehtml never ends reading a style sheet whose second character starts a comment that is
// not closed, and reads past the start of one at its first: the scan closes such a comment
// where the sheet ends.
TEST(WebPageScanTest, AnUnclosedCommentInAStyleSheetIsClosedForLitehtml) {
    platform::HtmlContainer container({}, 320, 568);
    const std::pair<const char*, std::string> cases[] = {
        {"at the second character", "<style> /*</style><p>x</p>"},
        {"at the first", "<style>/*p{color:red}</style><p>x</p>"},
        {"to the page's end", "<p>x</p><style> /* p{color:red}"},
        {"made of a comment's neighbours", "<style>a//*b*/*c</style><p>x</p>"},
        {"in svg", "<svg><style> /*</style></svg><p>x</p>"},
        {"in svg to the page's end", "<svg><style> /*<g>x</g>"},
        {"in a section of text in svg", "<svg><style><![CDATA[ /*]]></style></svg><p>x</p>"},
    };
    for (const auto& [what, page] : cases) {
        SCOPED_TRACE(what);
        WebPageScan scan(page);
        ASSERT_FALSE(scan.excess());
        // The sheet as litehtml reads it: the text of the style, without markup.
        std::string html = scan.html();
        std::size_t start = html.find("<style>") + 7;
        std::string sheet = html.substr(start, html.find("</style>", start) - start);
        for (const char* markup : {"<![CDATA[", "]]>", "<g>", "</g>"})
            for (auto at = sheet.find(markup); at != std::string::npos; at = sheet.find(markup))
                sheet.erase(at, std::string_view(markup).size());
        ASSERT_FALSE(platform::endsInCssComment(sheet)) << sheet;
        EXPECT_GT(laidOut(html, container)->height(), 0);
    }
}

TEST(WebPageScanTest, BlanksStayWhereTheyAreKept) {
    const std::string blanks(300, ' ');
    const std::pair<std::string, bool> cases[] = {
        {"<pre>a" + blanks + "b</pre>", true},
        {"<pre><b>a</b>" + blanks + "<b>b</b></pre>", true},
        {"<style>p { white-space: pre }</style><p><b>a</b>" + blanks + "<b>b</b></p>", true},
        {"<p>a" + blanks + "b</p>", false},
        {"<p><b>a</b>" + blanks + "<b>b</b></p>", false},
    };
    platform::HtmlContainer container({}, 320, 568);
    for (const auto& [page, kept] : cases) {
        SCOPED_TRACE(page);
        WebPageScan scan(page);
        ASSERT_FALSE(scan.excess());
        // Kept, 300 blanks run far past the view's width; collapsed, the line is two letters.
        EXPECT_EQ(laidOut(scan.html(), container)->width() > 320, kept);
    }
}

// The nesting counted is the parser's, which the parser's own costs and the selectors' go by
// (litehtml matches selectors before it fixes tables up). litehtml then puts a table part
// whose parent is no table into anonymous boxes, a table, a row group and a row around a
// cell, and a header or footer group, which it takes for a cell, also inside: up to eight
// levels for one element, which no reading of the text can foresee without matching the
// page's style sheets. Those boxes aside, litehtml nests what the parser built.
TEST(WebPageScanTest, NestingIsCountedAsTheParserBuildsItBeforeLitehtmlFixesTablesUp) {
    const std::pair<const char*, std::string> cases[] = {
        {"footer groups closing each other", repeated("<li style=\"display:table-footer-group\">", 5 * 39) + "x"},
        {"header groups in each other", repeated("<div style=\"display:table-header-group\">", 6 * 41) + "x"},
        {"cells by a rule", "<style>div{display:table-cell}</style>" + repeated("<div>", 20 * 5) + "x"},
        {"rows in svg", repeated("<svg><tr>", 20 * 9) + "x"},
        {"tables in tables", repeated("<table><tr><td>", 15 * 15) + "x"},
        {"a row group's rows", "<div style=\"display:table-row-group\"><p>x</p><p>y</p></div>"},
        // A new item closes the open one only when no special element but address, div or p
        // lies between; else it nests (found by the webpage fuzz target).
        {"a term in a list in a term", "<dt><dl><dt>x"},
        {"items in sections in items", repeated("<li><section>", 13 * 20) + "x"},
        {"definitions in asides in terms", repeated("<dt><aside><dd>", 15 * 10) + "x"},
        {"items in divs in items, which close", repeated("<li><div>", 9 * 20) + "x"},
    };
    platform::HtmlContainer container({}, 320, 568);
    for (const auto& [what, page] : cases) {
        SCOPED_TRACE(what);
        WebPageScan scan(page);
        ASSERT_FALSE(scan.excess()) << *scan.excess();
        auto document = platform::buildWebDocument(scan.html(), container);
        ASSERT_TRUE(document);
        // html, body and a piece of text come on top.
        const std::size_t counted = scan.depth() + 3;
        EXPECT_LE(depthOf(document->root(), false), counted);
        EXPECT_LE(depthOf(document->root(), true), 9 * counted);
    }
}

}  // namespace
