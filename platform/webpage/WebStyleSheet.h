#pragma once
// The web view's own style sheet, after browsers' default sheets: how elements look before a
// page styles them (blocks, headings, lists, tables, links), and what is not shown (heads,
// scripts, hidden elements, closed dialogs and details, frames' fallback text, forms' hidden
// parts).

namespace platform {

const char* webDefaultStyleSheet();

}  // namespace platform
