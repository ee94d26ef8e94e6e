// Query text → pairs → query text → pairs, and percent-encoding's round trip.

#include "platform/foundation/UrlEncoding.h"
#include "tests/fuzz/FuzzSupport.h"

// Each input is put through the query functions and both percent-encoders independently, with no
// state kept between inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    std::string_view text = textOf(data, size);
    auto pairs = platform::parseQuery(text);
    // Pairs are compared, not text, so buildQuery may spell the query differently from the input.
    require(platform::parseQuery(platform::buildQuery(pairs)) == pairs, "the pairs changed through buildQuery");
    platform::Dictionary dictionary = platform::queryDictionary(text);
    // Only names are looked up, so a repeated name may keep whichever value.
    for (const auto& [name, value] : pairs) require(dictionary.contains(name), "a name is missing from the dictionary");
    require(platform::percentDecode(platform::percentEncode(text)) == text, "percent-encoding does not round-trip");
    require(platform::percentDecode(platform::urlEscape(text)) == text, "URL escaping does not round-trip");
    return 0;
}
