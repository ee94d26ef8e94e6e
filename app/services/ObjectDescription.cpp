/*
 * Builds a one-line text of an object by looking up reader tables by class name and calling each
 * reader on the object. The tables sit in one process-wide map behind a mutex; rsDescription
 * climbs the superclass names and passes each value read to describe.
 */
#include "app/services/ObjectDescription.h"

#include <map>
#include <mutex>

#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

namespace tavo {
namespace {
struct Tables {
    std::mutex mutex;  // registration may come from any translation unit's initialisation
    std::map<std::string, ObjectDescription::Properties, std::less<>> byClass;
};
// Built on first use, so a registration that runs during static initialisation finds the map
// ready.
Tables& tables() {
    static Tables instance;
    return instance;
}

// The bracket stays open: describe closes it at once, rsDescription after the properties.
std::string objectText(const platform::Object& object) {
    return platform::format("<%s %p", object.className().c_str(), static_cast<const void*>(&object));
}
}  // namespace

bool ObjectDescription::registerProperties(std::string_view className, Properties properties) {
    std::lock_guard lock(tables().mutex);
    tables().byClass[std::string(className)] = std::move(properties);
    return true;
}

std::string ObjectDescription::describe(const platform::Value& value) {
    if (value.isNil() || value.isNull()) return "(null)";
    if (value.isArray() || value.isDictionary()) return platform::json::write(value);
    if (value.isObject()) return value.object() ? objectText(*value.object()) + ">" : "(null)";
    if (value.isBool()) return value.boolValue() ? "1" : "0";
    return value.stringValue();
}

std::string ObjectDescription::rsDescription(const platform::Object& object) {
    std::string text = objectText(object);
    for (std::string name = object.className(); !name.empty() && name != platform::Object::kClassName;
         name = platform::ClassRegistry::superclassName(name)) {
        // The table is copied out so that the readers run unlocked; one that called rsDescription
        // itself would otherwise deadlock on the mutex.
        Properties properties;
        {
            std::lock_guard lock(tables().mutex);
            if (auto found = tables().byClass.find(name); found != tables().byClass.end()) properties = found->second;
        }
        for (const auto& [property, read] : properties) text += "," + property + "=" + describe(read(object));
    }
    return text + ">";
}

}  // namespace tavo
