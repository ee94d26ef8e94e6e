/*
 * Keeps one record's values in a vector parallel to the entity's attributes and tracks which
 * differ from the stored row. Both setters end in assignAt, which converts the value, drops a
 * write that changes nothing, snapshots the row and tells the context. The change queries then
 * compare values_ with that snapshot.
 */
#include "platform/store/StoreObject.h"

#include "platform/store/StoreContext.h"

namespace platform {

StoreObject::StoreObject(std::shared_ptr<const StoreModel> model, const EntityDescription& entity)
    : StoreObject(std::move(model), entity, std::vector<Value>(entity.attributes().size())) {}

// `entity` must be an element of the model's own entities vector, not a copy, because entityIndex_
// is a pointer difference: the third entity gives 2.
StoreObject::StoreObject(std::shared_ptr<const StoreModel> model, const EntityDescription& entity,
                         std::vector<Value> values)
    : model_(std::move(model)),
      entity_(&entity),
      entityIndex_(static_cast<std::size_t>(&entity - model_->entities().data())),
      values_(std::move(values)) {
    // A short row is padded with nil and a long one cut, so an index valid for the entity is valid
    // here.
    values_.resize(entity.attributes().size());
}

const Value& StoreObject::value(std::string_view attribute) const {
    auto index = entity_->indexOf(attribute);
    return index ? values_[*index] : nilValue();
}

bool StoreObject::setValue(std::string_view attribute, Value value) {
    auto index = entity_->indexOf(attribute);
    if (!index) return false;
    assignAt(*index, value);
    return true;
}

void StoreObject::setValueAt(std::size_t index, Value value) {
    if (index < values_.size()) assignAt(index, value);
}

void StoreObject::assignAt(std::size_t index, Value& value) {
    // A value already of the attribute's type (the common case) is moved in as it is.
    const AttributeType type = entity_->attribute(index).type;
    if (!isAttributeValue(type, value)) value = attributeValue(type, std::move(value));
    // A new record's values start absent: nothing to compare with for most of its first values.
    if (values_[index].isNil() ? value.isNil() : value == values_[index]) return;
    // The snapshot must be taken before the write below. Setting a saved 5 to 7 keeps 5 in
    // committed_; setting it back to 5 leaves the snapshot, yet changedAt then finds no
    // difference.
    if ((state_ == State::Saved || state_ == State::Deleted) && committed_.empty()) committed_ = values_;
    values_[index] = std::move(value);
    // Only a saved record that is not yet listed reports itself to the context.
    if (state_ != State::Saved || listedAsUpdated_) return;
    if (auto context = context_.lock()) context->objectDidChange(sharedFromThis<StoreObject>());
}

bool StoreObject::changedAt(std::size_t index) const {
    if (state_ == State::Inserted) return !values_[index].isNil();
    if (committed_.empty()) return false;
    return !(values_[index] == committed_[index]);
}

std::vector<std::size_t> StoreObject::changedIndexes() const {
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (changedAt(i)) indexes.push_back(i);
    }
    return indexes;
}

bool StoreObject::isUpdated() const {
    if (state_ != State::Saved || committed_.empty()) return false;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (changedAt(i)) return true;
    }
    return false;
}

std::vector<std::string> StoreObject::changedAttributes() const {
    std::vector<std::string> names;
    for (auto index : changedIndexes()) names.push_back(entity_->attribute(index).name);
    return names;
}

}  // namespace platform
