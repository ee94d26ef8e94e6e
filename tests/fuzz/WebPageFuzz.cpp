// Page text → scan → litehtml: any text scans without a crash; a page the scan lets through
// builds, and what litehtml built stays within a small multiple of what the scan counted
// (the scan's model of the parser errs on the high side, never far on the low one), with no
// more floats, levels of tables and z-index values than the scan's estimates.

#include <litehtml/litehtml.h>

#include <algorithm>
#include <set>

#include "platform/foundation/Clock.h"
#include "platform/ui/HtmlContainer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebPageScan.h"
#include "platform/ui/WebStyleSheet.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

struct Built {
    std::size_t elements = 0;
    std::size_t depth = 0;
    std::size_t floats = 0;
    std::size_t tableLevels = 0;
    std::set<int> zIndexes{0};
};

void count(const litehtml::element::ptr& element, std::size_t depth, std::size_t tables, Built& built) {
    ++built.elements;
    built.depth = std::max(built.depth, depth);
    if (element->get_float() != litehtml::float_none) ++built.floats;
    if (element->is_positioned()) built.zIndexes.insert(element->get_zindex());
    auto display = element->get_display();
    if (display == litehtml::display_table || display == litehtml::display_inline_table) ++tables;
    built.tableLevels = std::max(built.tableLevels, tables);
    for (std::size_t i = 0; i < element->get_children_count(); ++i)
        count(element->get_child(int(i)), depth + 1, tables, built);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    static litehtml::context& context = *[] {
        platform::Clock::install(std::make_shared<platform::ManualClock>());
        platform::Screen::setHeight(568);
        auto* made = new litehtml::context;
        made->load_master_stylesheet(platform::webDefaultStyleSheet());
        return made;
    }();
    // litehtml reads a C string: the page ends at its first NUL, as the web view's text does not.
    std::string page(textOf(data, size));
    page.erase(std::find(page.begin(), page.end(), '\0'), page.end());
    platform::WebPageScan scan(page);
    if (scan.excess()) return 0;
    platform::HtmlContainer container({}, 320, 568);
    auto document = litehtml::document::createFromUTF8(scan.html().c_str(), &container, &context);
    document->render(320);
    Built built;
    if (document->root()) count(document->root(), 1, 0, built);
    // html, head, body and the like the parser adds come on top.
    require(built.elements <= 2 * (scan.elements() + scan.textPieces()) + 16,
            "litehtml built more elements than counted");
    require(built.depth <= 2 * scan.depth() + 8, "litehtml nested deeper than counted");
    require(double(built.floats) <= scan.floats(), "litehtml floated more elements than estimated");
    require(double(built.tableLevels) <= scan.tableLevels(), "litehtml nested more tables than estimated");
    require(built.zIndexes.size() <= scan.zIndexes() + 1, "litehtml drew by more z-index values than estimated");
    return 0;
}
