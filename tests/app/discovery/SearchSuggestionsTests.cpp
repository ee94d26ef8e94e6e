// The suggestion rows on their own: the history with its extra row, the server's
// suggestions as texts or {"keyword"} entries, and a late answer for an earlier text.

#include <gtest/gtest.h>

#include "app/discovery/search/SearchSuggestions.h"
#include "app/discovery/search/VQSearchHistory.h"
#include "tests/app/discovery/DiscoveryTest.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Keeps the word history from leaking between tests and builds the request that an answer is
// matched against.
class SearchSuggestionsTest : public ServicesTest {
protected:
    void TearDown() override {
        // The first test counts exactly two saved words plus one extra row, so a word left in
        // storage would break it.
        StorageTools::removeValueForKey(VQSearchHistory::kKey);
        ServicesTest::TearDown();
    }
    // Shapes a request the way takeAnswer gets it back: its "keyword" is compared with the text
    // now in the field.
    static Dictionary asked(const std::string& text) {
        return {{"protocol", SearchSuggestions::kTipsType}, {"keyword", text}};
    }
};

TEST_F(SearchSuggestionsTest, TheHistoryEndsWithTheClearRowAndClearingLeavesOnlyThatRow) {
    // Saved as "b" then "a" and listed newest first, so "a" is row 0, "b" row 1 and the clear row
    // 2.
    for (const char* word : {"b", "a"}) VQSearchHistory::save(word);
    SearchSuggestions rows;
    rows.showHistory();
    ASSERT_EQ(rows.rowCount(), 3u);
    EXPECT_EQ(rows.keywordAt(0), "a");
    EXPECT_TRUE(rows.isKeywordRow(1));
    EXPECT_FALSE(rows.isKeywordRow(2)) << "the clear-history row";
    EXPECT_TRUE(rows.clearHistory());
    EXPECT_EQ(rows.rowCount(), 1u);
    EXPECT_FALSE(rows.clearHistory()) << "nothing stored any more";
}

TEST_F(SearchSuggestionsTest, AnAnswerCountsOnlyWhileTheFieldHoldsItsText) {
    SearchSuggestions rows;
    rows.showHistory();
    const Dictionary answer{{"data", Array{Value("美食"), Value(Dictionary{{"keyword", "美食节"}})}}};
    // A refused answer must also leave the history on screen, which the next check reads.
    EXPECT_FALSE(rows.takeAnswer(answer, asked("美"), "美食")) << "asked for an earlier text";
    EXPECT_TRUE(rows.isReloadHistoryWords());
    ASSERT_TRUE(rows.takeAnswer(answer, asked("美食"), "美食"));
    EXPECT_FALSE(rows.isReloadHistoryWords());
    ASSERT_EQ(rows.rowCount(), 2u) << "no clear-history row under suggestions";
    EXPECT_EQ(rows.keywordAt(0), "美食");
    EXPECT_EQ(rows.keywordAt(1), "美食节");
    // The answer is still accepted, so it empties the two rows instead of leaving old suggestions
    // behind.
    ASSERT_TRUE(rows.takeAnswer(Dictionary{{"data", "not a list"}}, asked("美食"), "美食"));
    EXPECT_EQ(rows.rowCount(), 0u) << "data that is not a list counts as none";
}

}  // namespace
}  // namespace tavo::testing
