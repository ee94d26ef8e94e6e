/*
 * Builds pages against one litehtml context shared by all calls, turning a standard exception into
 * a null result.
 */
#include "platform/webpage/WebDocument.h"

#include <exception>

#include "platform/webpage/HtmlContainer.h"
#include "platform/webpage/WebStyleSheet.h"

namespace platform {

namespace {

litehtml::context& styleContext() {
    // Made on the first call and kept, so the default style sheet is loaded once, not for each
    // page.
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(webDefaultStyleSheet());
        return made;
    }();
    return context;
}

}  // namespace

std::shared_ptr<litehtml::document> buildWebDocument(const std::string& html, HtmlContainer& container,
                                                     std::string* whyNot) {
    try {
        // If the context's first build throws, that too is caught below, and the next call builds
        // it again.
        return litehtml::document::createFromUTF8(html.c_str(), &container, &styleContext());
    } catch (const std::exception& failure) {
        if (whyNot) *whyNot = std::string("litehtml stopped on the page: ") + failure.what();
        return nullptr;
    }
}

}  // namespace platform
