#pragma once
// The web view's own style sheet: how elements look before a page styles them (blocks,
// headings, lists, tables, links), and what is never shown (heads, scripts, forms' hidden
// parts).

namespace platform {

const char* webDefaultStyleSheet();

}  // namespace platform
