// The page engine's cairo container: how it cuts a page's text into the pieces litehtml lays
// out.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/webpage/HtmlContainer.h"

namespace {

using platform::HtmlContainer;

std::vector<std::string> wordsOf(const std::string& text) {
    HtmlContainer container({}, 320, 568);
    std::vector<std::string> words;
    container.split_text(
        text.c_str(), [&](const char* word) { words.emplace_back(word); },
        [&](const char* blank) { words.emplace_back(blank); });
    return words;
}

TEST(HtmlContainerTest, LinesBreakBetweenCjkCharactersButNotBeforeClosingOrAfterOpeningMarks) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"客户端里。", {"客", "户", "端", "里。"}},
        {"话题、专辑", {"话", "题、", "专", "辑"}},
        {"「新」片", {"「新」", "片"}},
        {"Tavo视频", {"Tavo", "视", "频"}},
        {"看Tavo", {"看", "Tavo"}},
        {"hello world", {"hello", " ", "world"}},
        // A run of spaces is one piece; the other blanks one each.
        {"a    b", {"a", "    ", "b"}},
        {"a \n\n\t b", {"a", " ", "\n", "\n", "\t", " ", "b"}},
        {"（注）", {"（注）"}},
        {"", {}},
    };
    for (const auto& [text, words] : cases) EXPECT_EQ(wordsOf(text), words) << text;
}

}  // namespace
