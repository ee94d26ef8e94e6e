/*
 * Keeps one process-wide table from class name to superclass name and factory, behind a mutex. The
 * static initialisers that TAVO_OBJECT defines fill it through add(), and create() and isKindOf()
 * then answer by name. Superclass links are plain strings, so isKindOf() climbs them with one
 * locked lookup per step.
 */
#include "platform/foundation/Object.h"

#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

struct ClassEntry {
    std::string superName;
    ClassRegistry::Factory factory = nullptr;
};

struct Registry {
    std::mutex mutex;  // registration runs during static init; lookups from any thread
    std::unordered_map<std::string, ClassEntry> classes;
};

// Built on the first call: add() runs from static initialisers of other translation units, whose
// order against a namespace-scope table would be unspecified.
Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

bool ClassRegistry::add(std::string_view name, std::string_view superName, Factory factory) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.classes[std::string(name)] = ClassEntry{std::string(superName), factory};
    return true;
}

bool ClassRegistry::contains(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.classes.count(std::string(name)) > 0;
}

std::shared_ptr<Object> ClassRegistry::create(std::string_view name) {
    Factory factory = nullptr;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.classes.find(std::string(name));
        if (it != r.classes.end()) factory = it->second.factory;
    }
    // Called after the lock is released: the mutex is not recursive, so a constructor that asked
    // the registry anything would block on itself.
    return factory ? factory() : nullptr;
}

std::string ClassRegistry::superclassName(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(std::string(name));
    return it == r.classes.end() ? std::string() : it->second.superName;
}

// An unregistered name still matches itself; otherwise its superclass comes back empty, which ends
// the loop with false.
bool ClassRegistry::isKindOf(std::string_view name, std::string_view baseName) {
    std::string current(name);
    // Bounded walk: a registry cycle must not hang the caller.
    for (int depth = 0; depth < 64 && !current.empty(); ++depth) {
        if (current == baseName) return true;
        if (current == Object::kClassName) return false;
        current = superclassName(current);
    }
    return false;
}

}  // namespace platform
