#pragma once
// The fields of one upload API request, in the order the request lists them. A required
// value that is missing stops the request from being made at all (the Error says which
// field), rather than leaving that field and the later ones out; a value the site may do
// without (a check answer's "video_type", a published video's "author") is left out alone
// when it is missing, and the fields after it still go; an optional value goes in only when
// it is a non-empty text.

#include <optional>
#include <string>

#include "app/services/RecordValue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace tavo {

class SignedFields {
public:
    // "timestamp" (whole seconds since 1970, now) and "collaborator" come first in every request.
    SignedFields();
    SignedFields& required(const char* key, const MaybeText& value);
    SignedFields& optional(const char* key, const MaybeText& value);
    // The value as it is (an empty text too); a missing one leaves out this field only.
    SignedFields& whenPresent(const char* key, const MaybeText& value);
    platform::Result<platform::Dictionary> result() const;

    // The current time as the requests write it: the "%f" text cut before its ".".
    static std::string timestamp();

private:
    platform::Dictionary fields_;
    std::optional<std::string> missing_;  // the first required key without a value
};

}  // namespace tavo
