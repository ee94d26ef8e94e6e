/*
 * Answers a lookup of display with a fixed literal and hands other properties to html_tag, so
 * inherited and fallback play no part when display is asked for.
 */
#include "platform/webpage/WebRootElement.h"

#include <cstring>

namespace platform {

WebRootElement::WebRootElement(const std::shared_ptr<litehtml::document>& document) : html_tag(document) {}

const litehtml::tchar_t* WebRootElement::get_style_property(const litehtml::tchar_t* name, bool inherited,
                                                            const litehtml::tchar_t* fallback) const {
    if (std::strcmp(name, "display") == 0) return "block";
    return html_tag::get_style_property(name, inherited, fallback);
}

}  // namespace platform
