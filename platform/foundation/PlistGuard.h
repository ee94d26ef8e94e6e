#pragma once
// Inside the foundation layer only: checks a property list must pass before libplist reads
// it. libplist stops the process on some damaged input (a failed assertion on a text with
// a NUL inside) and recurses once per level of nesting while reading and freeing, so a
// hostile list nested a million deep exhausts the stack. Refusing such lists up front keeps
// "bad input gets an error" true for every caller.

#include <string_view>

namespace platform::plistguard {

// Containers may nest this deep; no list the app keeps comes near it.
constexpr int kMaxNesting = 512;

// A binary list whose object table stays inside it, whose texts hold no NUL and whose
// containers nest at most kMaxNesting deep, without cycles.
bool binaryIsSafe(std::string_view bytes);
// An XML list whose array and dict elements nest at most kMaxNesting deep.
bool xmlIsSafe(std::string_view bytes);

}  // namespace platform::plistguard
