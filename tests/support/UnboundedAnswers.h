#pragma once
// The stand-in's answers without bound, each named for a test's trace: a gzip bomb and a
// chunked body that goes on, both the real answer followed by `blanks` blanks. The body
// that goes on ends after them, so that a client without a limit of its own fails the
// test that uses it instead of filling the machine.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "server/Fault.h"

namespace tavo::testing {

inline std::vector<std::pair<const char*, server::Fault>> unboundedAnswers(std::size_t blanks) {
    return {{"gzip bomb", server::Fault::gzipBomb(blanks)}, {"endless body", server::Fault::endlessBody(blanks)}};
}

// Answers around a request's largest size, for a real answer under a kilobyte, in both forms
// above: one within the size by less than a kilobyte, one past it by the real answer's
// length, and one past every size. Past the size, an answer is not read; within it, it is.
// The first two are well under the size a request without its own takes, so that they tell
// a request's own size from that one.
struct AnswerAroundASize {
    std::string name;
    server::Fault fault;
    bool withinTheSize;
};

inline std::vector<AnswerAroundASize> answersAround(std::size_t largest) {
    const struct {
        const char* name;
        std::size_t blanks;
        bool within;
    } sizes[] = {
        {"within the size", largest - 1024, true}, {"just past it", largest, false}, {"64 MB", 64 << 20, false}};
    std::vector<AnswerAroundASize> answers;
    for (const auto& size : sizes)
        for (auto& [form, fault] : unboundedAnswers(size.blanks))
            answers.push_back({std::string(form) + ", " + size.name, std::move(fault), size.within});
    return answers;
}

}  // namespace tavo::testing
