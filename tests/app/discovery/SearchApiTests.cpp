// The stand-in's search over the sample catalogue, asked as the client asks it: what a
// keyword finds in Chinese and Latin text, the four orders, paging, suggestions, the
// series cards and a source's episodes, and the user-info that names what was asked.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/services/ProtocolTools.h"
#include "platform/foundation/Text.h"
#include "server/api/SearchApi.h"
#include "tests/app/discovery/DiscoveryTest.h"

namespace tavo::testing {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// Keeps what the protocol layer reports. A finished request adds to both lists at once, so the
// last entry of infos belongs to the last of results; failures are only counted and leave the
// lists alone.
class Answers : public ProtocolToolsDelegate {
public:
    void protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) override {
        results.push_back(result);
        infos.push_back(userInfo);
    }
    void protocolErrorWithResult(const Value&, const Dictionary&) override { ++failures; }
    std::vector<Dictionary> results;
    std::vector<Dictionary> infos;
    int failures = 0;
};

class SearchApiTest : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        answers = std::make_shared<Answers>();
        protocol = ProtocolTools::sharedProtocolTools();
        protocol->setDelegate(answers);
    }
    void TearDown() override {
        // The protocol object is shared between tests, so it must let go of this test's delegate
        // before the server is torn down.
        protocol->setDelegate({});
        DiscoveryTest::TearDown();
    }
    // Call it straight after sending one request: it waits for the list to grow beyond its present
    // size, so an answer that had already arrived would not be noticed. A failure also ends the
    // wait, and the count is not reset, so after one failure later calls return at once. The
    // result is then the last good answer, or an empty dictionary if there was none.
    Dictionary answered() {
        const std::size_t before = answers->results.size();
        EXPECT_TRUE(waitFor([&] { return answers->results.size() > before || answers->failures > 0; }));
        return answers->results.empty() ? Dictionary() : answers->results.back();
    }
    // Keeps the order of the answer, which the paging test compares.
    std::vector<std::string> flvids(const Dictionary& answer) {
        std::vector<std::string> ids;
        for (const Value& video : answer.get("data").array()) ids.push_back(video["flvid"].stringValue());
        return ids;
    }
    // Asks the server object in the same process, without a request. The tests use it for the
    // expected lists that answers over the network are measured against.
    const server::SearchApi& api() { return server_->site().searchApi(); }

    std::shared_ptr<Answers> answers;
    std::shared_ptr<ProtocolTools> protocol;
};

// Each hit is checked against its own record: the keyword must occur in the title and tags joined
// together, both sides in lower case. Comparing the lists for TAVO and tavo also compares their
// order.
TEST_F(SearchApiTest, KeywordsFindTitlesAndTagsInChineseAndInLatinOfEitherCase) {
    for (const char* keyword : {"美食", "样片", "tavo"}) {
        const auto found = api().videosMatching(keyword, "all");
        EXPECT_FALSE(found.empty()) << keyword;
        for (const std::string& flvid : found) {
            const Dictionary& video = *server_->site().catalogue().video(flvid);
            const std::string text = platform::lowercased(video.get("title").text() + " " + video.get("tags").text());
            EXPECT_NE(text.find(platform::lowercased(keyword)), std::string::npos) << keyword << " in " << flvid;
        }
    }
    EXPECT_EQ(api().videosMatching("TAVO", "all"), api().videosMatching("tavo", "all"));
    // Spaces alone must not count as a keyword that matches everything.
    EXPECT_TRUE(api().videosMatching("   ", "all").empty());
    EXPECT_TRUE(api().videosMatching("没有这种东西的词", "all").empty());
}

TEST_F(SearchApiTest, TheFourOrdersHoldTheSameVideosSortedByTheirField) {
    const auto all = api().videosMatching("样片", "all");
    // With fewer than two hits there would be no neighbours to compare, and the loop below would
    // pass without testing.
    ASSERT_GE(all.size(), 2u);
    const std::set<std::string> same(all.begin(), all.end());
    // Each pair gives the order's name and the record field it sorts by; they differ for
    // "save_time", whose field is "savetime". The fourth order, "all", supplies the set the others
    // are compared with.
    for (auto [sort, field] : std::vector<std::pair<const char*, const char*>>{
             {"times", "times"}, {"save_time", "savetime"}, {"totaltime", "totaltime"}}) {
        const auto sorted = api().videosMatching("样片", sort);
        EXPECT_EQ(std::set<std::string>(sorted.begin(), sorted.end()), same) << sort;
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            // Sorted from high to low; equal neighbours are allowed.
            EXPECT_GE(server_->site().catalogue().video(sorted[i - 1])->get(field).integerValue(),
                      server_->site().catalogue().video(sorted[i])->get(field).integerValue())
                << sort << " at " << i;
        }
    }
}

TEST_F(SearchApiTest, PagesFollowOneAnotherAndTheAnswerNamesWhatWasAsked) {
    const auto all = api().videosMatching("美食", "times");
    ASSERT_GT(all.size(), 30u) << "the sample catalogue must give a second page";
    // The third argument is where the page starts in the full list, as text; the page number
    // travels only in the user info, which must come back with the answer.
    protocol->getSearchVideoWith(Value("美食"), 101, Value("0"), {{"page", 0}});
    const Dictionary first = answered();
    // The number is that of all hits, not of this page, so a client can tell whether more pages
    // follow.
    EXPECT_EQ(first.get("num").integerValue(), static_cast<std::int64_t>(all.size()));
    EXPECT_EQ(flvids(first), std::vector<std::string>(all.begin(), all.begin() + 30));
    EXPECT_EQ(answers->infos.back().get("page").integerValue(), 0);
    EXPECT_EQ(answers->infos.back().get("protocol").stringValue(), "get_search_videos")
        << "the request's own name wins";

    protocol->getSearchVideoWith(Value("美食"), 101, Value("30"), {{"page", 1}});
    const Dictionary second = answered();
    EXPECT_EQ(flvids(second),
              std::vector<std::string>(all.begin() + 30, all.begin() + std::min<std::size_t>(60, all.size())));
    EXPECT_EQ(answers->infos.back().get("page").integerValue(), 1);
}

TEST_F(SearchApiTest, SuggestionsHoldTheKeywordAndStopAtTheNumberAsked) {
    protocol->getSearchTips(Value("样片"));
    const Dictionary answer = answered();
    const Array& words = answer.get("data").array();
    ASSERT_FALSE(words.empty());
    // Eight is an upper limit; fewer are fine when the catalogue has fewer matches.
    EXPECT_LE(words.size(), 8u);
    std::set<std::string> distinct;
    for (const Value& word : words) {
        EXPECT_NE(word["keyword"].text().find("样片"), std::string::npos);
        distinct.insert(word["keyword"].text());
    }
    // The set swallows repeats, so equal sizes mean that no suggestion came twice.
    EXPECT_EQ(distinct.size(), words.size());
}

TEST_F(SearchApiTest, SeriesCardsNameTheirSourcesAndEachSourceListsEpisodes) {
    const Array cards = api().seriesMatching("");
    EXPECT_TRUE(cards.empty()) << "an empty keyword finds nothing";
    const auto seriesIds = server_->site().catalogue().seriesIds();
    ASSERT_FALSE(seriesIds.empty());
    // The title is taken from the catalogue, so the test holds for whatever series the sample data
    // contains.
    const std::string title = server_->site().catalogue().series(seriesIds.front())->get("title").text();
    const Array found = api().seriesMatching(title);
    ASSERT_FALSE(found.empty());
    const Value& card = found.front();
    EXPECT_EQ(card["title"].text(), title);
    EXPECT_FALSE(card["opera_list"].array().empty());
    const Array& sources = card["opera_source"].array();
    ASSERT_GE(sources.size(), 2u);
    for (const Value& source : sources) {
        // The id comes from the card itself, as a client would take it, so this also shows that
        // the ids on cards are ones the episode request accepts.
        protocol->getSearchExternalSeriesVideoWith(source["id"], Value("all"), Value("0"));
        const Dictionary episodes = answered();
        EXPECT_FALSE(episodes.get("data").array().empty()) << source["site"].text();
    }
    protocol->getSearchExternalSeriesVideoWith(Value("no-such-source"), Value("all"), Value("0"));
    // The error arrives as a finished answer with a non-zero code. If it came through the failure
    // callback, answered() would hand back the episodes of the last source and this check would
    // fail.
    EXPECT_NE(answered().get("error")["code"].integerValue(), 0) << "an unknown source is an error, not an empty list";
}

}  // namespace
}  // namespace tavo::testing
