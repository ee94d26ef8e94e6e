// JSON text → Value → JSON text → Value: whatever the reader accepts, the writer writes and
// the reader reads back the same; the second text is the first one's fixed point.

#include "platform/foundation/Json.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    auto value = platform::json::parse(textOf(data, size));
    if (!value) return 0;
    std::string text = platform::json::write(*value);
    auto back = platform::json::parse(text);
    require(back.has_value(), "the writer's text does not parse");
    require(sameValue(*value, *back), "the value changed through the writer");
    require(platform::json::write(*back) == text, "the written text is not stable");
    return 0;
}
