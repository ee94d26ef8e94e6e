#pragma once
// A page's document as litehtml builds it from the page's text: parsed, styled by the web
// view's own style sheet (WebStyleSheet) and the page's, its tables fixed up; not laid out.
//
// litehtml throws where a hostile style sheet leads its readers past the end of a text (a
// media query of "(" with nothing after it): such a page has no document, as one litehtml
// cannot read, and what it threw goes no further (`whyNot` is told what it was). Main
// thread, as the container.

#include <litehtml/litehtml.h>

#include <memory>
#include <string>

namespace platform {

class HtmlContainer;

// The document of `html`, drawing through `container`, which outlives it; nothing when
// litehtml cannot read the page, and then why in `whyNot`, when given.
std::shared_ptr<litehtml::document> buildWebDocument(const std::string& html, HtmlContainer& container,
                                                     std::string* whyNot = nullptr);

}  // namespace platform
