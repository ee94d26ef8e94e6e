#pragma once
// Inside the foundation layer only: the check an XML property list must pass before
// libplist reads it. libplist recurses once per level of nesting while reading and
// freeing, so a hostile list nested a million deep exhausts the stack. Refusing such lists
// up front keeps "bad input gets an error" true for every caller.

#include <string_view>

namespace platform::plistguard {

// Containers may nest this deep; no list the app keeps comes near it.
constexpr int kMaxNesting = 512;

// An XML list whose array and dict elements nest at most kMaxNesting deep. Closing tags
// inside comments, CDATA sections, declarations and processing instructions do not count:
// they close nothing.
bool xmlIsSafe(std::string_view bytes);

}  // namespace platform::plistguard
