/*
 * Builds a request's dictionary through chained calls that return the same object. The first
 * required value found absent is remembered in missing_; from then on the adding calls change
 * nothing, and result() gives an error instead of the fields.
 */
#include "app/transfer/upload/SignedFields.h"

#include "app/transfer/upload/UploadApi.h"
#include "app/transfer/upload/UploadKeys.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Text.h"

namespace tavo {

SignedFields::SignedFields() {
    fields_.set(upload::kTimestamp, timestamp());
    fields_.set(upload::kCollaboratorKey, upload::kCollaborator);
}

SignedFields& SignedFields::required(const char* key, const MaybeText& value) {
    if (missing_) return *this;
    // Only absence counts as missing here; an empty text is set like any other.
    if (!value)
        missing_ = key;
    else
        fields_.set(key, *value);
    return *this;
}

SignedFields& SignedFields::optional(const char* key, const MaybeText& value) {
    if (!missing_ && value && !value->empty()) fields_.set(key, *value);
    return *this;
}

SignedFields& SignedFields::whenPresent(const char* key, const MaybeText& value) {
    if (!missing_ && value) fields_.set(key, *value);
    return *this;
}

platform::Result<platform::Dictionary> SignedFields::result() const {
    if (missing_) return UploadApi::failure(UploadApi::kUnreadable, "no value for \"" + *missing_ + "\"");
    return fields_;
}

std::string SignedFields::timestamp() {
    const std::string seconds = platform::format("%f", platform::Date::now().timeIntervalSince1970);
    // "1700000000.250000" becomes "1700000000".
    return seconds.substr(0, seconds.find('.'));
}

}  // namespace tavo
