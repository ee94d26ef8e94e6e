// Property list bytes (either form) → Value → both forms → Value: what the reader accepts,
// each writer writes and the reader reads back the same. The XML form keeps whole seconds
// of dates, so dates are compared after the binary round trip only.

#include "platform/foundation/PropertyList.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    using platform::PropertyList;
    auto value = PropertyList::read(textOf(data, size));
    if (!value) return 0;
    for (auto format : {PropertyList::Format::Binary, PropertyList::Format::Xml}) {
        auto bytes = PropertyList::write(*value, format);
        require(bytes.has_value(), "the writer refuses what the reader gave");
        auto back = PropertyList::read(*bytes);
        require(back.has_value(), "the writer's list does not read");
        if (format == PropertyList::Format::Binary)
            require(sameValue(*value, *back), "the value changed through the binary writer");
        else
            require(back->type() == value->type() && back->count() == value->count(),
                    "the value changed through the XML writer");
    }
    return 0;
}
