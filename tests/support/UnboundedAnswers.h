#pragma once
// The stand-in's answers without bound, each named for a test's trace: a gzip bomb and a
// chunked body that goes on, both the real answer followed by `blanks` blanks. The body
// that goes on ends after them, so that a client without a limit of its own fails the
// test that uses it instead of filling the machine.

#include <cstddef>
#include <utility>
#include <vector>

#include "server/Fault.h"

namespace tavo::testing {

inline std::vector<std::pair<const char*, server::Fault>> unboundedAnswers(std::size_t blanks) {
    return {{"gzip bomb", server::Fault::gzipBomb(blanks)}, {"endless body", server::Fault::endlessBody(blanks)}};
}

}  // namespace tavo::testing
