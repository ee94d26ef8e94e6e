// JSON text → Value → JSON text → Value: whatever the reader accepts, the writer writes and
// the reader reads back the same; the second text is the first one's fixed point. And a
// text read twice in one list reads the same the second time, when its objects follow
// siblings whose keys the reader may copy.

#include "platform/foundation/Json.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    auto value = platform::json::parse(textOf(data, size));
    if (!value) return 0;
    const std::string input(textOf(data, size));
    if (!platform::json::parse("[" + input + "]")) return 0;  // nested to the limit already
    auto twice = platform::json::parse("[" + input + "," + input + "]");
    require(twice.has_value() && twice->count() == 2, "a text read twice in a list does not parse");
    require(sameValue(twice->at(0), *value) && sameValue(twice->at(1), *value), "a text reads apart after itself");
    std::string text = platform::json::write(*value);
    auto back = platform::json::parse(text);
    require(back.has_value(), "the writer's text does not parse");
    require(sameValue(*value, *back), "the value changed through the writer");
    require(platform::json::write(*back) == text, "the written text is not stable");
    return 0;
}
