#pragma once
// Base of every reference-counted object of the platform and the app.
//
// Objects live in std::shared_ptr and are built through make<T>(), so weakFromThis() works
// from the first line after construction. Each class names itself with TAVO_OBJECT, which
// gives it a virtual className() and registers it in the ClassRegistry: interface files
// create views by class name, and screens test "this class or a subclass" at run time.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

class Object;

// Class name → factory and superclass name. Registration happens during static
// initialisation of any translation unit that includes the class's header.
class ClassRegistry {
public:
    using Factory = std::shared_ptr<Object> (*)();

    static bool add(std::string_view name, std::string_view superName, Factory factory);
    static bool contains(std::string_view name);
    // A new default-constructed instance, or null for an unknown or abstract class.
    static std::shared_ptr<Object> create(std::string_view name);
    static std::string superclassName(std::string_view name);
    // True when `name` is `baseName` or inherits from it.
    static bool isKindOf(std::string_view name, std::string_view baseName);
};

class Object : public std::enable_shared_from_this<Object> {
public:
    static constexpr const char* kClassName = "Object";

    Object() = default;
    Object(const Object&) = delete;  // identity matters: observers and callbacks hold it
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    virtual std::string className() const { return kClassName; }
    bool isKindOfClass(std::string_view baseName) const { return ClassRegistry::isKindOf(className(), baseName); }

    template <typename T = Object>
    std::shared_ptr<T> sharedFromThis() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    template <typename T = Object>
    std::weak_ptr<T> weakFromThis() {
        return std::static_pointer_cast<T>(weak_from_this().lock());
    }
    std::weak_ptr<Object> weakSelf() { return weak_from_this(); }
};

template <typename T, typename... Args>
std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

template <typename T>
std::shared_ptr<T> objectCast(const std::shared_ptr<Object>& object) {
    return std::dynamic_pointer_cast<T>(object);
}

}  // namespace platform

// Inside a class body: names the class, links it to its superclass and registers it.
#define TAVO_OBJECT(Self, Super)                                                          \
public:                                                                                   \
    static constexpr const char* kClassName = #Self;                                      \
    std::string className() const override { return kClassName; }                         \
    static std::shared_ptr<::platform::Object> createInstance() {                         \
        if constexpr (std::is_default_constructible_v<Self> && !std::is_abstract_v<Self>) \
            return std::make_shared<Self>();                                              \
        else                                                                              \
            return nullptr;                                                               \
    }                                                                                     \
                                                                                          \
private:                                                                                  \
    inline static const bool registered_##Self =                                          \
        ::platform::ClassRegistry::add(#Self, Super::kClassName, &Self::createInstance);  \
                                                                                          \
public:
