// Page text → scan → litehtml, as the web view decides: any text scans without a crash; a
// page the scan lets through builds or is one litehtml cannot read, and what litehtml built
// stays within a small multiple of what the scan counted (the scan's model of the parser errs
// on the high side, never far on the low one); a built page whose layout cost is within its
// limits is laid out and drawn (a page that takes long there is one the limits let through
// that they should not).

#include <cairo.h>
#include <litehtml/litehtml.h>

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/webpage/HtmlContainer.h"
#include "platform/ui/Screen.h"
#include "platform/webpage/WebDocument.h"
#include "platform/webpage/WebLayoutCost.h"
#include "platform/webpage/WebPageScan.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::size_t depthOf(const litehtml::element::ptr& element) {
    std::size_t deepest = 0;
    for (std::size_t i = 0; i < element->get_children_count(); ++i)
        deepest = std::max(deepest, depthOf(element->get_child(int(i))));
    return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    static const bool worldMade = [] {
        platform::Clock::install(std::make_shared<platform::ManualClock>());
        platform::Screen::setHeight(568);
        return true;
    }();
    (void)worldMade;
    // litehtml reads a C string: the page ends at its first NUL, as the web view's text does not.
    std::string page(textOf(data, size));
    page.erase(std::find(page.begin(), page.end(), '\0'), page.end());
    platform::WebPageScan scan(page);
    if (scan.excess()) return 0;
    platform::HtmlContainer container({}, 320, 568);
    auto document = platform::buildWebDocument(scan.html(), container);
    if (!document || !document->root()) return 0;
    platform::WebLayoutCost cost(document->root());
    // html, head, body and the like the parser adds come on top.
    require(cost.elements() <= 2 * (scan.elements() + scan.textPieces()) + 16,
            "litehtml built more elements than counted");
    require(depthOf(document->root()) <= 2 * scan.depth() + 8, "litehtml nested deeper than counted");
    if (cost.excess()) return 0;
    document->render(320);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 568);
    cairo_t* cr = cairo_create(surface);
    litehtml::position clip(0, 0, 320, 568);
    document->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return 0;
}
