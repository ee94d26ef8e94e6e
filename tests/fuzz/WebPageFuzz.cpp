// Page text → the page engine's process code, as tavo-page runs it: the page handed over as
// the web view hands it (PageEngineServer), read by the scan, built by litehtml, its layout
// cost counted, and when shown, laid out again, drawn and asked for a link, so a crash, a
// hang or a read past a buffer anywhere there is a finding. Beside it, the scan's model of
// what litehtml builds is held to the tree litehtml built: no more elements and nesting than
// a small multiple of what the scan counted (its model errs on the high side, never far on
// the low one).

#include <litehtml/litehtml.h>

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/ui/Screen.h"
#include "platform/webpage/HtmlContainer.h"
#include "platform/webpage/PageEngineServer.h"
#include "platform/webpage/PageMessage.h"
#include "platform/webpage/WebDocument.h"
#include "platform/webpage/WebLayoutCost.h"
#include "platform/webpage/WebPageScan.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace platform;

std::size_t depthOf(const litehtml::element::ptr& element) {
    std::size_t deepest = 0;
    for (std::size_t i = 0; i < element->get_children_count(); ++i)
        deepest = std::max(deepest, depthOf(element->get_child(int(i))));
    return deepest + 1;
}

// The web view's requests for a page shown in a view 320 points wide at a scale of 2.
PageMessage load(const std::string& page) {
    return PageMessage(PageMessageKind::Load).addText("http://site.test/a/").addText(page).addReal(320).addReal(568);
}
PageMessage layout() { return PageMessage(PageMessageKind::Layout).addReal(480).addReal(320); }
PageMessage draw() {
    return PageMessage(PageMessageKind::Draw)
        .addReal(0)
        .addReal(0)
        .addNumber(640)
        .addNumber(1024)
        .addReal(2)
        .addReal(0);
}
PageMessage linkAt() { return PageMessage(PageMessageKind::LinkAt).addReal(40).addReal(40).addReal(40).addReal(40); }

void checkTheScansModel(const std::string& page) {
    WebPageScan scan(page);
    if (scan.excess()) return;
    HtmlContainer container({}, 320, 568);
    auto document = buildWebDocument(scan.html(), container);
    if (!document || !document->root()) return;
    WebLayoutCost cost(document->root());
    // html, head, body and the like the parser adds come on top.
    tavo::fuzz::require(cost.elements() <= 2 * (scan.elements() + scan.textPieces()) + 16,
                        "litehtml built more elements than counted");
    tavo::fuzz::require(depthOf(document->root()) <= 2 * scan.depth() + 8, "litehtml nested deeper than counted");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    static const bool worldMade = [] {
        Clock::install(std::make_shared<ManualClock>());
        Screen::setHeight(568);
        return true;
    }();
    (void)worldMade;
    const std::string page(textOf(data, size));
    PageEngineServer server;
    auto answers = server.handle(load(page));
    require(answers && !answers->empty(), "a page as the web view sends it is always answered");
    if (answers->back().kind() == PageMessageKind::Loaded) {
        for (const PageMessage& request : {layout(), draw(), linkAt()})
            require(server.handle(request).has_value(), "a shown page serves the web view's requests");
    } else {
        require(answers->back().kind() == PageMessageKind::Refused, "a page is shown or refused");
    }
    checkTheScansModel(page);
    return 0;
}
