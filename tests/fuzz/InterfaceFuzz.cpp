// Interface file text → document → views: any JSON document builds (or gives an error)
// without a crash, and the document survives the JSON round trip.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/ui/InterfaceLoader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    static const bool ready = [] {
        platform::Clock::install(std::make_shared<platform::ManualClock>());
        return true;
    }();
    (void)ready;
    auto document = platform::json::parse(textOf(data, size));
    if (!document) return 0;
    auto back = platform::json::parse(platform::json::write(*document));
    require(back && sameValue(*document, *back), "the interface document changed through the JSON writer");
    auto objects = platform::InterfaceLoader::build(*document, nullptr, "fuzz");
    if (objects)
        for (const auto& view : *objects) require(view != nullptr, "a top-level object is missing");
    return 0;
}
