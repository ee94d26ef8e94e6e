// Page text → the page engine's process code, as tavo-page runs it: the page handed over as
// the web view hands it (PageEngineServer), read by the scan, built by litehtml, its layout
// cost counted, and when shown, laid out again, drawn and asked for a link, so a crash, a
// hang or a read past a buffer anywhere there is a finding. Beside it, the scan's model of
// what the parser builds is held to the tree litehtml built, its own boxes around table parts
// left out: no more elements and nesting than a small multiple of what the scan counted (its
// model errs on the high side, never far on the low one).

#include <litehtml/litehtml.h>

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/ui/Screen.h"
#include "platform/webpage/HtmlContainer.h"
#include "platform/webpage/PageEngineServer.h"
#include "platform/webpage/PageMessage.h"
#include "platform/webpage/WebDocument.h"
#include "platform/webpage/WebPageScan.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace platform;

// litehtml wraps table parts whose parent is not one in boxes of its own (a table, a row
// group, a row) once the page is styled; the scan counts the parser's tree, and their cost
// is the layout cost's (WebLayoutCost walks the built tree). Such a box has no tag name.
bool isAnonymousBox(const litehtml::element::ptr& element) {
    return element->get_tagName()[0] == '\0' && element->get_children_count() > 0;
}

// The elements and the depth of the tree litehtml built, its own boxes left out.
struct Built {
    std::size_t elements = 0;
    std::size_t depth = 0;
};
Built builtOf(const litehtml::element::ptr& element) {
    Built built;
    for (std::size_t i = 0; i < element->get_children_count(); ++i) {
        Built child = builtOf(element->get_child(int(i)));
        built.elements += child.elements;
        built.depth = std::max(built.depth, child.depth);
    }
    if (!isAnonymousBox(element)) {
        ++built.elements;
        ++built.depth;
    }
    return built;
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
    const Built built = builtOf(document->root());
    // html, head, body and the like the parser adds come on top.
    tavo::fuzz::require(built.elements <= 2 * (scan.elements() + scan.textPieces()) + 16,
                        "litehtml built more elements than counted");
    tavo::fuzz::require(built.depth <= 2 * scan.depth() + 8, "litehtml nested deeper than counted");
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
