/*
 * Returns one constant CSS text in which broad rules for tag names stand beside narrower ones that
 * override them. The pointer is to a string literal, so it stays valid for the whole run and is
 * not to be freed. The rules work on one another through the cascade: between equally specific
 * rules the later wins, while a more specific one wins wherever it stands. Moving a rule or
 * changing its selector can therefore alter elements that other rules name as well.
 */
#include "platform/webpage/WebStyleSheet.h"

namespace platform {

// Written after what browsers' own sheets set, for what litehtml draws. Where litehtml needs
// a thing said its own way, the rule says why.
const char* webDefaultStyleSheet() {
    // [hidden] and dialog:not([open]) outrank the bare tag rules below that set display to block,
    // so they hide although they come first. In the same way ul ul takes away the 1em margins of
    // ul, and ul ul ul turns the circle of the second level into a square. Margins in em count the
    // element's own font size: an h1 in the 16px body is 32px high with margins of 0.67 × 32 =
    // 21.44px. Cells inherit vertical-align from their row and rows from their group, so middle on
    // tbody reaches td.
    return R"css(
html { display: block; background-color: #ffffff; color: #000000; }
head, title, meta, link, style, script, noscript, template, base, area, datalist, param { display: none; }
[hidden] { display: none; }
dialog:not([open]) { display: none; }
details:not([open]) > :not(summary) { display: none; }
iframe, noembed, noframes { display: none; }
body { display: block; margin: 8px; font-size: 16px; line-height: 1.4; }
address, article, aside, blockquote, center, dd, details, dialog, dir, div, dl, dt, fieldset,
figcaption, figure, footer, form, header, hgroup, hr, legend, listing, main, menu, nav, ol, p,
plaintext, pre, search, section, summary, ul, xmp { display: block; }
p, dl, figure, blockquote, ul, ol, menu, dir, pre, listing, plaintext, xmp { margin-top: 1em; margin-bottom: 1em; }
ul ul, ul ol, ol ul, ol ol, li ul, li ol, dd ul, dd ol { margin-top: 0; margin-bottom: 0; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
h1, h2, h3, h4, h5, h6 { display: block; font-weight: bold; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; }
ul, ol, menu, dir { padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
ul ul ul, ul ol ul, ol ul ul, ol ol ul { list-style-type: square; }
li { display: list-item; }
dd { margin-left: 40px; }
hr { border: 1px inset #808080; margin-top: 0.5em; margin-bottom: 0.5em; }
fieldset { margin-left: 2px; margin-right: 2px; border: 2px groove #c0c0c0; padding: 0.35em 0.75em 0.625em; }
legend { padding-left: 2px; padding-right: 2px; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
mark { background-color: #ffff00; color: #000000; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
pre, listing, plaintext, xmp, code, kbd, samp, tt { font-family: monospace; }
pre, listing, plaintext, xmp { white-space: pre; }
textarea { white-space: pre-wrap; }
a:link, a:visited, a { color: #0b5fd1; text-decoration: underline; }
img { display: inline-block; }
/* litehtml ends a line before a br only when the br is a box of its own, and takes two in a
   row as two breaks (a blank line between) only when it is inline-block. (One that starts its
   line is a block: WebLineBreak.) */
br { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
/* litehtml draws nothing of a header or footer group (it takes them for cells), so they are
   laid out as the rows of the body are, in the page's order. */
thead, tbody, tfoot { display: table-row-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
center { text-align: center; }
input, button, select, textarea { display: inline-block; }
input[type="hidden"] { display: none; }
)css";
}

}  // namespace platform
