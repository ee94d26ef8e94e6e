/*
 * Builds filter trees and gives them two readings: appendNode() writes a tree as SQL with bound
 * values, and evaluateNode() applies it to an object in memory. The factory methods make leaves
 * and the operators join existing trees by sharing their nodes, which are constant once built.
 * Attribute names and value types are settled when a tree is read, because the entity is not known
 * before. The two walks must give the same answer for the same data, so a change to a node kind in
 * one needs its counterpart in the other.
 */
#include "platform/store/Predicate.h"

#include "platform/foundation/Text.h"
#include "platform/store/StoreError.h"
#include "platform/store/StoreObject.h"

namespace platform {

// One record serves all kinds, and each uses part of it: Compare takes attribute, op and value, In
// takes attribute and values, And and Or take both children, Not takes left alone. A default Node
// is True, which the default Predicate relies on.
struct Predicate::Node {
    enum class Kind { True, Compare, In, Contains, IsNil, And, Or, Not };
    Kind kind = Kind::True;
    std::string attribute;
    Operator op = Operator::Equal;
    Value value;   // the compared value, or the contained text
    Array values;  // the list of In
    std::shared_ptr<const Node> left, right;
};

namespace {

using Node = Predicate::Node;

std::shared_ptr<const Node> makeNode(Node node) { return std::make_shared<const Node>(std::move(node)); }

const char* sqlOperator(Predicate::Operator op) {
    switch (op) {
        case Predicate::Operator::Equal: return " = ";
        case Predicate::Operator::NotEqual: return " <> ";
        case Predicate::Operator::Less: return " < ";
        case Predicate::Operator::LessOrEqual: return " <= ";
        case Predicate::Operator::Greater: return " > ";
        case Predicate::Operator::GreaterOrEqual: return " >= ";
    }
    // Reached just for a value outside the enum, since the switch names each operator.
    return " = ";
}

// `order` is the sign from comparing the attribute with the given value, in that order. Attribute
// 3 against value 5 gives a negative order, so Less holds and GreaterOrEqual does not. It is the
// in-memory counterpart of sqlOperator().
bool holds(Predicate::Operator op, int order) {
    switch (op) {
        case Predicate::Operator::Equal: return order == 0;
        case Predicate::Operator::NotEqual: return order != 0;
        case Predicate::Operator::Less: return order < 0;
        case Predicate::Operator::LessOrEqual: return order <= 0;
        case Predicate::Operator::Greater: return order > 0;
        case Predicate::Operator::GreaterOrEqual: return order >= 0;
    }
    return false;
}

// Keeps the first failure and lets the walk go on, so the error names the leftmost bad attribute
// and appendNode() needs no early exits.
std::optional<std::size_t> resolve(const EntityDescription& entity, const std::string& attribute,
                                   std::optional<Error>& failure) {
    auto index = entity.indexOf(attribute);
    if (!index && !failure)
        failure = storeError(StoreErrorCode::UnknownAttribute,
                             "entity " + entity.name() + " has no attribute \"" + attribute + "\"");
    return index;
}

// The value a comparison uses: the attribute's type, except that a real compared with an
// integer attribute stays real (`vtype >= 2.5` must not become `vtype >= 2`).
Value operand(AttributeType type, const Value& value) {
    // With 2 stored, `2 >= 2.5` is false, but after conversion `2 >= 2` would be true. Both walks
    // take their values from here, so they treat such a case alike.
    bool integer =
        type == AttributeType::Integer16 || type == AttributeType::Integer32 || type == AttributeType::Integer64;
    if (integer && value.isReal()) return value;
    return attributeValue(type, value);
}

// Does no escaping; it is called once resolve() has found the name among the entity's attributes.
std::string quotedName(const std::string& name) { return "\"" + name + "\""; }

// Walks the tree from left to right and pushes one value for each "?" it writes, so text and
// values stay in step. Both are appended to, never cleared, as the caller has already begun the
// statement.
void appendNode(const Node& node, const EntityDescription& entity, std::string& sql, Array& values,
                std::optional<Error>& failure) {
    using Kind = Node::Kind;
    switch (node.kind) {
        // Turns up below Or and Not, or at the root if a caller does not test matchesEverything()
        // first. The negation of the match-all predicate reads "(NOT 1)".
        case Kind::True: sql += "1"; return;
        case Kind::And:
        case Kind::Or:
            // The parentheses keep the shape of the tree: `(a || b) && c` would otherwise be read
            // as a OR (b AND c), since AND binds tighter in SQL.
            sql += "(";
            appendNode(*node.left, entity, sql, values, failure);
            sql += node.kind == Kind::And ? " AND " : " OR ";
            appendNode(*node.right, entity, sql, values, failure);
            sql += ")";
            return;
        case Kind::Not:
            sql += "(NOT ";
            appendNode(*node.left, entity, sql, values, failure);
            sql += ")";
            return;
        default: break;
    }
    auto index = resolve(entity, node.attribute, failure);
    if (!index) {
        // Just fills the gap in the text; the failure is already recorded, so appendSql() returns
        // an Error.
        sql += "0";
        return;
    }
    AttributeType type = entity.attribute(*index).type;
    std::string column = quotedName(node.attribute);
    switch (node.kind) {
        case Kind::Compare: {
            Value value = operand(type, node.value);
            // Equality with nothing means absence, as the platform's predicates read it.
            if (value.isNil() && node.op == Predicate::Operator::Equal) {
                sql += "(" + column + " IS NULL)";
            } else if (value.isNil() && node.op == Predicate::Operator::NotEqual) {
                sql += "(" + column + " IS NOT NULL)";
            } else {
                // A nil value with an ordering operator such as < also ends here and is bound as
                // NULL. The comparison is then unknown for each row, which matches the empty
                // result in evaluateNode().
                sql += "(" + column + sqlOperator(node.op) + "?)";
                values.push_back(std::move(value));
            }
            return;
        }
        case Kind::In: {
            if (node.values.empty()) {
                // Membership in an empty list is false, not unknown, even for an absent attribute,
                // so its negation matches all rows.
                sql += "0";
                return;
            }
            sql += "(" + column + " IN (";
            for (std::size_t i = 0; i < node.values.size(); ++i) {
                sql += i ? ", ?" : "?";
                // A nil entry is bound as NULL and follows SQL's rule: `x IN (1, NULL)` is true
                // for 1 and unknown for 2, never false.
                values.push_back(operand(type, node.values[i]));
            }
            sql += "))";
            return;
        }
        case Kind::Contains:
            if (type != AttributeType::Text && !failure)
                failure = storeError(StoreErrorCode::UnknownAttribute,
                                     "contains needs a text attribute, " + node.attribute + " is not");
            // instr gives a position counted from 1, or 0 when the text is not found, and NULL if
            // either side is NULL. LIKE would not do here: it treats % and _ as wildcards and
            // ignores the case of ASCII letters.
            sql += "(instr(" + column + ", ?) > 0)";
            values.push_back(node.value);
            return;
        case Kind::IsNil: sql += "(" + column + " IS NULL)"; return;
        default: return;
    }
}

// Returns an empty optional for "unknown" and combines it as SQL does, so an object with unsaved
// changes is judged like a stored row.
std::optional<bool> evaluateNode(const Node& node, const StoreObject& object) {
    using Kind = Node::Kind;
    switch (node.kind) {
        case Kind::True: return true;
        case Kind::And: {
            auto a = evaluateNode(*node.left, object), b = evaluateNode(*node.right, object);
            // Comparing an empty optional with false gives false, so this asks for a known false;
            // `!a` would ask whether the answer is missing. A known false wins over unknown:
            // unknown AND false is false, unknown AND true stays unknown.
            if (a == false || b == false) return false;
            if (!a || !b) return std::nullopt;
            return true;
        }
        case Kind::Or: {
            auto a = evaluateNode(*node.left, object), b = evaluateNode(*node.right, object);
            // The mirror image of And: one known true is enough, whatever the other side is.
            if (a == true || b == true) return true;
            if (!a || !b) return std::nullopt;
            return false;
        }
        case Kind::Not: {
            auto a = evaluateNode(*node.left, object);
            if (!a) return std::nullopt;
            return !*a;
        }
        default: break;
    }
    auto index = object.entity().indexOf(node.attribute);
    if (!index) return std::nullopt;
    AttributeType type = object.entity().attribute(*index).type;
    const Value& current = object.valueAt(*index);
    switch (node.kind) {
        case Kind::IsNil: return current.isNil();
        case Kind::Compare: {
            Value value = operand(type, node.value);
            // The two nil tests come before the check for an absent attribute. In the other order,
            // `a == nil` on an object without a would be unknown instead of true.
            if (value.isNil() && node.op == Predicate::Operator::Equal) return current.isNil();
            if (value.isNil() && node.op == Predicate::Operator::NotEqual) return !current.isNil();
            if (current.isNil() || value.isNil()) return std::nullopt;
            return holds(node.op, compareAttributeValues(current, value));
        }
        case Kind::In: {
            // Has to precede the test for an absent attribute, so that an empty list is false for
            // such an object too, like the "0" in the SQL.
            if (node.values.empty()) return false;
            if (current.isNil()) return std::nullopt;
            // A nil candidate cannot match, but it rules out a definite no. For the list {1, nil},
            // an attribute of 1 gives true and an attribute of 2 gives unknown.
            bool unknown = false;
            for (const auto& candidate : node.values) {
                Value value = operand(type, candidate);
                if (value.isNil()) {
                    unknown = true;
                    continue;
                }
                if (compareAttributeValues(current, value) == 0) return true;
            }
            if (unknown) return std::nullopt;
            return false;
        }
        case Kind::Contains: {
            if (current.isNil() || node.value.isNil()) return std::nullopt;
            return platform::contains(current.stringValue(), node.value.text());
        }
        default: return std::nullopt;
    }
}

}  // namespace

Predicate::Predicate() : node_(makeNode(Node{})) {}

// Neither the name nor the value's type is checked here; an unknown attribute shows up as an Error
// from appendSql(), and evaluate() reports it as unknown.
Predicate Predicate::compare(std::string attribute, Operator op, Value value) {
    Node node;
    node.kind = Node::Kind::Compare;
    node.attribute = std::move(attribute);
    node.op = op;
    node.value = std::move(value);
    return Predicate(makeNode(std::move(node)));
}

// Each entry gets its own placeholder, duplicates included, so the length of the list is bounded
// by SQLite's limit on parameters.
Predicate Predicate::in(std::string attribute, Array values) {
    Node node;
    node.kind = Node::Kind::In;
    node.attribute = std::move(attribute);
    node.values = std::move(values);
    return Predicate(makeNode(std::move(node)));
}

Predicate Predicate::contains(std::string attribute, std::string text) {
    Node node;
    node.kind = Node::Kind::Contains;
    node.attribute = std::move(attribute);
    node.value = Value(std::move(text));
    return Predicate(makeNode(std::move(node)));
}

Predicate Predicate::isNil(std::string attribute) {
    Node node;
    node.kind = Node::Kind::IsNil;
    node.attribute = std::move(attribute);
    return Predicate(makeNode(std::move(node)));
}

// Match-all operands are dropped, so a filter can start as Predicate() and gain conditions one by
// one: with a single condition added, the result is that condition itself. It also keeps
// matchesEverything() true when both sides match everything.
Predicate Predicate::operator&&(const Predicate& other) const {
    if (matchesEverything()) return other;
    if (other.matchesEverything()) return *this;
    Node node;
    node.kind = Node::Kind::And;
    node.left = node_;
    node.right = other.node_;
    return Predicate(makeNode(std::move(node)));
}

// Nothing is simplified here: joining match-all with p gives an Or node. It still matches
// everything, but matchesEverything() returns false for it and the clause is written out in full.
Predicate Predicate::operator||(const Predicate& other) const {
    Node node;
    node.kind = Node::Kind::Or;
    node.left = node_;
    node.right = other.node_;
    return Predicate(makeNode(std::move(node)));
}

Predicate Predicate::operator!() const {
    Node node;
    node.kind = Node::Kind::Not;
    node.left = node_;
    return Predicate(makeNode(std::move(node)));
}

// Looks at the root alone, so false does not mean that some object is left out. Callers use it to
// omit WHERE.
bool Predicate::matchesEverything() const { return node_->kind == Node::Kind::True; }

// On an Error, `sql` and `values` already hold part of the clause and must be thrown away;
// selectRows() and countRows() do so by building into locals.
Result<void> Predicate::appendSql(const EntityDescription& entity, std::string& sql, Array& values) const {
    std::optional<Error> failure;
    appendNode(*node_, entity, sql, values, failure);
    if (failure) return *failure;
    return {};
}

// Compare the result with true. Testing the optional itself asks whether there is an answer, and a
// known false would pass.
std::optional<bool> Predicate::evaluate(const StoreObject& object) const { return evaluateNode(*node_, object); }

}  // namespace platform
