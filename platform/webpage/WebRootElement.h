#pragma once
// The page's root element (html) as litehtml is to build it: always a block, whatever the
// page's style asks for its display.
//
// litehtml fixes up a table-cell or table-row by moving it into an anonymous row or table
// made in its parent's place: the root has no parent, so a page whose style makes html a
// cell or a row (`html{display:table-cell}`) ends the process while it is built. Browsers
// make a root of an inline or a table part's display a block, and litehtml lays its root
// out whatever its display (none included), so a block is what the page shows anyway. The display is read through the
// element's own style lookup before litehtml files the element as a table part, so a
// rule, a style attribute and `!important` alike are answered here. Float and position
// stay the page's: litehtml lays a floated or positioned root out and draws it, with any
// display.

#include <litehtml/html_tag.h>

#include <memory>

namespace platform {

class WebRootElement final : public litehtml::html_tag {
public:
    explicit WebRootElement(const std::shared_ptr<litehtml::document>& document);

    const litehtml::tchar_t* get_style_property(const litehtml::tchar_t* name, bool inherited,
                                                const litehtml::tchar_t* fallback = nullptr) const override;
};

}  // namespace platform
