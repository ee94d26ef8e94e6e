#pragma once
// Why a media operation failed: an Error of the "MediaError" domain with one of these codes.
// Every fallible operation of the media layer answers a Result, as the rest of the platform
// does.

#include <string>
#include <utility>

#include "platform/foundation/Error.h"

namespace platform {

struct MediaError {
    enum Code {
        NotAllowed = 1,  // a scheme or a path outside what the player may open
        OpenFailed = 2,  // the source could not be opened (network, 404, unknown format)
        NoPlayableStream = 3,
        DecodeFailed = 4,
        EncodeFailed = 5,
    };
    static constexpr const char* kDomain = "MediaError";

    static Error make(int code, std::string message) { return Error{kDomain, code, std::move(message)}; }
};

}  // namespace platform
