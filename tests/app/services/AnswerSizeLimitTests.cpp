// The bounds past which the response cache does not keep an answer: every value counts,
// the containers included, and the text bytes add up over the whole answer.

#include <gtest/gtest.h>

#include <string>

#include "app/services/AnswerSizeLimit.h"

namespace tavo {
namespace {
using platform::Array;
using platform::Dictionary;
using platform::Value;

constexpr std::size_t kValues = AnswerSizeLimit::kMaxKeptValues;
constexpr std::size_t kText = AnswerSizeLimit::kMaxKeptTextBytes;

TEST(AnswerSizeLimitTest, KeepsAnswersUpToBothBoundsAndNoFurther) {
    const std::string half(kText / 2, 'x');
    const struct {
        const char* name;
        Value answer;
        bool fits;
    } rows[] = {
        {"an empty answer", Value(Dictionary{}), true},
        {"a list that, with itself, makes the bound", Value(Array(kValues - 1, Value(1))), true},
        {"one value more", Value(Array(kValues, Value(1))), false},
        {"nested values count", Value(Array(kValues / 2, Value(Dictionary{{"id", 1}}))), false},
        {"a text of the bound", Value(std::string(kText, 'x')), true},
        {"a text one byte longer", Value(std::string(kText + 1, 'x')), false},
        {"texts adding up to the bound", Value(Dictionary{{"a", half}, {"b", half}}), true},
        {"texts adding up past it", Value(Dictionary{{"a", half}, {"b", half + "x"}}), false},
    };
    for (const auto& row : rows) EXPECT_EQ(AnswerSizeLimit::fits(row.answer), row.fits) << row.name;
}

}  // namespace
}  // namespace tavo
