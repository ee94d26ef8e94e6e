#pragma once
// One record of an object store: an entity's attribute values, read and written by
// attribute name, with its state in the context that owns it.
//
// Values are kept in the attribute's type (see attributeValue): setting "7" on an integer
// attribute stores 7, and a value of no meaning for the type clears the attribute. A
// record is inserted (new, written at the context's next save), saved (it has a row and
// an object id), updated (saved, with changes since), deleted (to be removed at the next
// save) or detached (its insert was rolled back or its deletion saved; it keeps its values
// but belongs to no context). Main thread only, like its context.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/store/StoreModel.h"

namespace platform {

class StoreContext;

class StoreObject final : public Object {
    TAVO_OBJECT(StoreObject, Object)

public:
    StoreObject(std::shared_ptr<const StoreModel> model, const EntityDescription& entity);
    // With the values of a row, by attribute index, already in the attributes' types.
    StoreObject(std::shared_ptr<const StoreModel> model, const EntityDescription& entity, std::vector<Value> values);

    const EntityDescription& entity() const { return *entity_; }
    const std::string& entityName() const { return entity_->name(); }
    // The row id in the store file; 0 until the first save writes the row.
    std::int64_t objectId() const { return objectId_; }

    // Nil for an absent value or an attribute the entity does not have.
    const Value& value(std::string_view attribute) const;
    const Value& valueAt(std::size_t index) const { return index < values_.size() ? values_[index] : nilValue(); }
    // False (and nothing changes) when the entity has no such attribute.
    bool setValue(std::string_view attribute, Value value);
    void setValueAt(std::size_t index, Value value);

    // Typed readers with the platform's conversions (0, "" or the epoch when absent).
    std::string text(std::string_view attribute) const { return value(attribute).stringValue(); }
    std::int64_t integer(std::string_view attribute) const { return value(attribute).integerValue(); }
    double real(std::string_view attribute) const { return value(attribute).doubleValue(); }
    bool boolean(std::string_view attribute) const { return value(attribute).boolValue(); }
    Date date(std::string_view attribute) const { return value(attribute).date(); }

    bool isInserted() const { return state_ == State::Inserted; }
    bool isDeleted() const { return state_ == State::Deleted; }
    bool isUpdated() const;  // saved, with attribute changes not yet saved
    bool hasChanges() const { return isInserted() || isDeleted() || isUpdated(); }
    // Names of the attributes set since the last save (all set attributes of a new record).
    std::vector<std::string> changedAttributes() const;
    std::shared_ptr<StoreContext> context() const { return context_.lock(); }

private:
    friend class StoreContext;
    enum class State { Detached, Inserted, Saved, Deleted };

    // Converts `value` to the attribute at `index` (in range) and keeps it, noting the change.
    void assignAt(std::size_t index, Value& value);
    std::vector<std::size_t> changedIndexes() const;
    bool changedAt(std::size_t index) const;

    std::shared_ptr<const StoreModel> model_;  // keeps `entity_` alive
    const EntityDescription* entity_;
    std::size_t entityIndex_;  // position of the entity in the model
    std::int64_t objectId_ = 0;
    State state_ = State::Detached;
    std::vector<Value> values_;  // current values, by attribute index
    // The row's values as last saved or read, copied only at the first change after that
    // (empty: no change since, or a new record).
    std::vector<Value> committed_;
    bool listedAsUpdated_ = false;  // already in the context's updated list
    std::weak_ptr<StoreContext> context_;
};

}  // namespace platform
