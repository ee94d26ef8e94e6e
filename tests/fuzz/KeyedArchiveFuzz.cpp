// Archive bytes → Value → archive → Value: what unarchiving accepts, archiving writes and
// unarchiving reads back the same.

#include "platform/foundation/KeyedArchive.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    using platform::KeyedArchive;
    auto value = KeyedArchive::unarchive(textOf(data, size));
    if (!value) return 0;
    auto bytes = KeyedArchive::archive(*value);
    require(static_cast<bool>(bytes), "archiving refuses what unarchiving gave");
    auto back = KeyedArchive::unarchive(*bytes);
    require(static_cast<bool>(back), "the written archive does not read");
    require(sameValue(*value, *back), "the value changed through the archive");
    return 0;
}
