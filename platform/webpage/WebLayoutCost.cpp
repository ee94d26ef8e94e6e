#include "platform/webpage/WebLayoutCost.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "platform/foundation/Text.h"

namespace platform {

WebLayoutCost::WebLayoutCost(const litehtml::element::ptr& root) {
    if (!root) return;
    std::set<int> zIndexes;
    // Each element with the tables around it; a walk without recursion, whatever the nesting.
    std::vector<std::pair<litehtml::element::ptr, std::size_t>> waiting{{root, 0}};
    while (!waiting.empty()) {
        auto [element, tables] = std::move(waiting.back());
        waiting.pop_back();
        ++elements_;
        tableLevels_ = std::max(tableLevels_, tables);
        const double layouts = std::pow(3.0, double(tables));
        layouts_ += layouts;
        if (element->get_float() != litehtml::float_none) {
            ++floats_;
            floatLayouts_ += layouts;
        }
        if (element->is_positioned()) zIndexes.insert(element->get_zindex());
        // A table lays its cells out three times; the table itself is laid out as often as
        // what it lies in.
        const auto display = element->get_display();
        const bool table = display == litehtml::display_table || display == litehtml::display_inline_table;
        for (std::size_t i = element->get_children_count(); i > 0; --i)
            waiting.emplace_back(element->get_child(int(i - 1)), tables + (table ? 1 : 0));
    }
    zIndexes_ = zIndexes.size();
}

std::optional<std::string> WebLayoutCost::excess() const {
    const double laidOut = double(elements_);
    const double floatPlacements = (double(floats_) * double(floats_) + laidOut) * floatLayouts_;
    if (floatPlacements > kMaxFloatPlacements)
        return format("%zu floats to place in up to %zu levels of tables (about %.2g steps)", floats_, tableLevels_,
                      floatPlacements);
    if (layouts_ > kMaxLayouts)
        return format("about %.2g layouts of elements and text in %zu levels of tables", layouts_, tableLevels_);
    if (double(zIndexes_) * laidOut > kMaxZIndexDraws)
        return format("%zu z-index values to draw %zu elements and pieces of text by", zIndexes_, elements_);
    return std::nullopt;
}

}  // namespace platform
