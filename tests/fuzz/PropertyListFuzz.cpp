// Property list bytes (either form) → Value → both forms → Value: what the reader accepts,
// the binary writer writes and the reader reads back the same. The XML form cannot hold
// every text (control characters) and keeps dates to the second, so its
// round trip is held to the shape of the value.

#include "platform/foundation/PropertyList.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    using platform::PropertyList;
    auto value = PropertyList::read(textOf(data, size));
    if (!value) return 0;
    for (auto format : {PropertyList::Format::Binary, PropertyList::Format::Xml}) {
        auto bytes = PropertyList::write(*value, format);
        if (!bytes && format == PropertyList::Format::Xml) continue;
        require(static_cast<bool>(bytes), "the writer refuses what the reader gave");
        auto back = PropertyList::read(*bytes);
        require(static_cast<bool>(back), "the writer's list does not read");
        if (format == PropertyList::Format::Binary)
            require(sameValue(*value, *back), "the value changed through the binary writer");
        else
            require(back->type() == value->type() && back->count() == value->count(),
                    "the value changed through the XML writer");
    }
    return 0;
}
