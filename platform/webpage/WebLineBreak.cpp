#include "platform/webpage/WebLineBreak.h"

#include <algorithm>

namespace platform {

namespace {

bool outOfFlow(const litehtml::element::ptr& element) {
    const auto position = element->get_element_position();
    return element->get_display() == litehtml::display_none || element->get_float() != litehtml::float_none ||
           position == litehtml::element_position_absolute || position == litehtml::element_position_fixed;
}

bool blockLevel(const litehtml::element::ptr& element) {
    const auto display = element->get_display();
    return display != litehtml::display_inline && display != litehtml::display_inline_block &&
           display != litehtml::display_inline_table && display != litehtml::display_inline_text;
}

// What the line holds at the end of an element or before one.
enum class LineSoFar { Nothing, Content, Ended };

LineSoFar lineAfter(const litehtml::element::ptr& element);

// Of the children of `parent` before the `end`-th, the nearest that tells.
LineSoFar lineBefore(const litehtml::element::ptr& parent, std::size_t end) {
    while (end-- > 0) {
        auto told = lineAfter(parent->get_child(int(end)));
        if (told != LineSoFar::Nothing) return told;
    }
    return LineSoFar::Nothing;
}

LineSoFar lineAfter(const litehtml::element::ptr& element) {
    if (outOfFlow(element) || element->is_white_space()) return LineSoFar::Nothing;
    // A block ends the line before it (a br that starts its line is one).
    if (blockLevel(element)) return LineSoFar::Ended;
    // An inline element holds what its children do; an empty one, nothing.
    if (element->get_display() == litehtml::display_inline && element->get_children_count() > 0)
        return lineBefore(element, element->get_children_count());
    return element->get_display() == litehtml::display_inline && !element->is_replaced() ? LineSoFar::Nothing
                                                                                         : LineSoFar::Content;
}

}  // namespace

WebLineBreak::WebLineBreak(const std::shared_ptr<litehtml::document>& document) : el_break(document) {}

void WebLineBreak::parse_styles(bool reparse) {
    el_break::parse_styles(reparse);
    // Only a br the style sheets leave in the line (an inline block, as ours makes it).
    if (m_display != litehtml::display_inline_block || m_float != litehtml::float_none || !startsItsLine()) return;
    m_display = litehtml::display_block;
    m_css_height.set_value(float(line_height()), litehtml::css_units_px);
}

bool WebLineBreak::startsItsLine() const {
    litehtml::element::ptr at = std::const_pointer_cast<litehtml::element>(shared_from_this());
    for (litehtml::element::ptr parent = at->parent(); parent; at = parent, parent = parent->parent()) {
        // Its place among its parent's children, found without copying each (a parent may
        // hold thousands of brs, each looking for itself).
        auto* holder = dynamic_cast<litehtml::html_tag*>(parent.get());
        if (!holder) return true;
        const auto& children = holder->children();
        auto found = std::find_if(children.begin(), children.end(),
                                  [&at](const litehtml::element::ptr& child) { return child.get() == at.get(); });
        auto told = lineBefore(parent, std::size_t(found - children.begin()));
        if (told != LineSoFar::Nothing) return told == LineSoFar::Ended;
        // Nothing before it in an inline element: what comes before that element tells.
        if (blockLevel(parent)) return true;
    }
    return true;
}

}  // namespace platform
