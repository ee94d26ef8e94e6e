#pragma once
// A dump of an object's declared properties: "<ClassName 0x...,name=value,...>", the
// properties of its own class first, then those of each base class up to (not including)
// Object. C++ keeps no list of a class's properties, so a class that wants to appear in
// the dump registers its table of readers once (registerProperties); a class without a
// table adds nothing.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace tavo {

class ObjectDescription {
public:
    using Reader = std::function<platform::Value(const platform::Object&)>;
    using Properties = std::vector<std::pair<std::string, Reader>>;

    // Any thread; meant for static initialisation. A second table for a class replaces it.
    static bool registerProperties(std::string_view className, Properties properties);
    // Kept for callers to come; nothing in the app calls it yet.
    static std::string rsDescription(const platform::Object& object);
    // The text a value shows in the dump: "(null)" when absent, numbers and texts as
    // written, lists and maps as JSON, an object by its class and address.
    static std::string describe(const platform::Value& value);
};

}  // namespace tavo
