#pragma once
// Inside the foundation layer only: what both property-list forms and the keyed archive
// share.

namespace platform::plistguard {

// Containers may nest this deep; no list the app keeps comes near it. The readers refuse
// deeper lists with an error instead of running out of stack.
constexpr int kMaxNesting = 512;

// Seconds between 1970 and 2001, the property-list dates' reference.
constexpr double kSecondsFrom1970To2001 = 978307200.0;

}  // namespace platform::plistguard
