#pragma once
// Style sheet text as litehtml reads it.
//
// litehtml takes the comments out of a style sheet before it reads the rules: it erases each
// one from its "/*" to the next "*/" and looks for the next "/*" from the sheet's start
// again, so an erased comment may join a "/" before it and a "*" after it into a new one.
// A comment that is never closed it erases to the sheet's end, or only its "/" (where it
// starts the sheet), or, where it starts at the sheet's second character, nothing, over and
// over without end. The web view closes such a comment at the sheet's end (WebPageScan).

#include <string>
#include <string_view>

namespace platform {

// `css` without its comments, erased as litehtml erases them (nothing in their place).
std::string withoutCssComments(std::string_view css);

// Whether litehtml meets a comment in `css` that is never closed.
bool endsInCssComment(std::string_view css);

}  // namespace platform
