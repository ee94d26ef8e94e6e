#include "platform/webpage/WebLayoutCost.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "platform/foundation/Text.h"

namespace platform {

namespace {

// A float or an inline block without a width of its own: litehtml lays what it holds out at
// the width it is offered, then again at the width that took. (An absolutely positioned box
// is laid out again only once, with its offsets: it costs no more for what it holds.)
bool shrinksToFit(const litehtml::element::ptr& element) {
    if (!element->get_css_width().is_predefined()) return false;
    return element->get_float() != litehtml::float_none || element->get_display() == litehtml::display_inline_block;
}

}  // namespace

WebLayoutCost::WebLayoutCost(const litehtml::element::ptr& root) {
    if (!root) return;
    std::set<int> zIndexes;
    // Each element with what lies around it; a walk without recursion, whatever the nesting.
    struct Around {
        std::size_t tables = 0;
        std::size_t shrinkingBoxes = 0;
    };
    std::vector<std::pair<litehtml::element::ptr, Around>> waiting{{root, {}}};
    while (!waiting.empty()) {
        auto [element, around] = std::move(waiting.back());
        waiting.pop_back();
        ++elements_;
        tableLevels_ = std::max(tableLevels_, around.tables);
        shrinkingLevels_ = std::max(shrinkingLevels_, around.shrinkingBoxes);
        const double layouts = std::pow(3.0, double(around.tables)) * std::pow(2.0, double(around.shrinkingBoxes));
        layouts_ += layouts;
        if (element->get_float() != litehtml::float_none) {
            ++floats_;
            floatLayouts_ += layouts;
        }
        if (element->is_positioned()) zIndexes.insert(element->get_zindex());
        // A table lays its cells out three times, a box that shrinks to its content what it
        // holds twice; either is itself laid out as often as what it lies in.
        Around inside = around;
        const auto display = element->get_display();
        if (display == litehtml::display_table || display == litehtml::display_inline_table)
            ++inside.tables;
        else if (shrinksToFit(element))
            ++inside.shrinkingBoxes;
        for (std::size_t i = element->get_children_count(); i > 0; --i)
            waiting.emplace_back(element->get_child(int(i - 1)), inside);
    }
    zIndexes_ = zIndexes.size();
}

std::optional<std::string> WebLayoutCost::excess() const {
    const double laidOut = double(elements_);
    const double floatPlacements = (double(floats_) * double(floats_) + laidOut) * floatLayouts_;
    if (floatPlacements > kMaxFloatPlacements)
        return format(
            "%zu floats to place in up to %zu levels of tables and %zu of boxes shrunk to fit (about %.2g steps)",
            floats_, tableLevels_, shrinkingLevels_, floatPlacements);
    if (layouts_ > kMaxLayouts)
        return format("about %.2g layouts of elements and text in %zu levels of tables and %zu of boxes shrunk to fit",
                      layouts_, tableLevels_, shrinkingLevels_);
    if (double(zIndexes_) * laidOut > kMaxZIndexDraws)
        return format("%zu z-index values to draw %zu elements and pieces of text by", zIndexes_, elements_);
    return std::nullopt;
}

}  // namespace platform
