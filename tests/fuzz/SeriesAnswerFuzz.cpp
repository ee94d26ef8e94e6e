// Answers of the series search: the card stack built from a "get_search_series_videos"
// answer, then every card given the same text as its source's episodes. A card never
// indexes past what it was sent, and taking its episode area away always gives it back
// the height it had before the episodes. Each input starts from a clean world: a card's
// cover load reads the disk cache on a queue of its own and posts its answer to the main
// loop, which this target never turns (the answer would download from the input's address);
// left behind, the reads, answers and loader records of every input would pile up.

#include "app/discovery/search/VQSearchImportantShow.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/services/RemoteImageLoader.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Ends what the cards started: the disk reads finish, their answers are dropped unrun, and
// the single instances (the image loader and its records among them) go.
void startNextInputClean() {
    platform::RemoteImageLoader::sharedInstance()->diskCache().waitUntilIdle();
    platform::RunLoop::main().reset();
    platform::testing::resetWorld();
}

void checkCards(const platform::Value& answer) {
    using namespace tavo::fuzz;
    const platform::Value& cards = answer["data"];
    auto stack = tavo::VQSearchImportantShow::fromInterface();
    stack->initUI();
    stack->setCount(answer["num"].integerValue());
    for (const platform::Value& card : cards.array()) {
        if (stack->array().size() == 20) break;  // a page is 5; more says nothing new
        stack->array().push_back(card);
    }
    stack->reloadData();
    stack->didClickMoreBtn();
    require(stack->cards().size() <= stack->array().size(), "more cards shown than held");
    for (const auto& card : stack->cards()) {
        card->playVideoAtIndex(0);
        // An answer for the source chosen (none chosen: the empty id).
        card->protocolFinishWithResult(answer.dictionary(), {{"protocol", "get_external_series_videos"}, {"id", ""}});
        card->removeDetailBtn();
        require(card->frame().height() == tavo::VQSearchTitleCell::kHeight, "the episode area left height behind");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto answer = platform::json::parse(tavo::fuzz::textOf(data, size));
    if (!answer || !answer->isDictionary()) return 0;
    checkCards(*answer);
    startNextInputClean();
    return 0;
}
