#pragma once
// A filter over one entity's attributes, for fetches and results controllers.
//
// A predicate is a small immutable tree: comparisons of an attribute with a value
// (==, !=, <, <=, >, >=), membership in a list of values, text containment, absence, and
// AND / OR / NOT of other predicates. It is evaluated two ways that agree with each
// other: as a WHERE clause (attribute names checked against the model and quoted, every
// value bound as a parameter) and in memory over objects with unsaved changes. Both follow
// SQL's three-valued logic: a comparison with an absent attribute is unknown, so neither
// `a == 1` nor `NOT a == 1` matches an object without `a`; use isNil() for absence.
// Values are converted to the attribute's type first, as a set value would be. Text
// compares by its bytes (case-sensitive); `contains` is a plain substring test, with no
// wildcards.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform {

class EntityDescription;
class StoreObject;

class Predicate {
public:
    enum class Operator { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

    // The predicate that matches everything.
    Predicate();

    static Predicate compare(std::string attribute, Operator op, Value value);
    static Predicate equal(std::string attribute, Value value) {
        return compare(std::move(attribute), Operator::Equal, std::move(value));
    }
    static Predicate notEqual(std::string attribute, Value value) {
        return compare(std::move(attribute), Operator::NotEqual, std::move(value));
    }
    static Predicate in(std::string attribute, Array values);
    static Predicate contains(std::string attribute, std::string text);
    static Predicate isNil(std::string attribute);

    Predicate operator&&(const Predicate& other) const;
    Predicate operator||(const Predicate& other) const;
    Predicate operator!() const;

    bool matchesEverything() const;

    // Appends the clause for `entity` to `sql` and its values to `values`; an Error for an
    // attribute the entity does not have.
    Result<void> appendSql(const EntityDescription& entity, std::string& sql, Array& values) const;
    // True, false, or nothing when unknown (a comparison with an absent value).
    std::optional<bool> evaluate(const StoreObject& object) const;

    struct Node;

private:
    explicit Predicate(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
    std::shared_ptr<const Node> node_;  // shared, never changed after construction
};

}  // namespace platform
