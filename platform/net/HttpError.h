#pragma once
// The failure of an HTTP request: a kind, with the texts and details a caller inspects.
// Consumers tell a cancellation by its description text, so that text never changes.

#include <string>

#include "platform/foundation/Value.h"

namespace platform {

// Codes are stable: callers store them and compare the time-out code (2) by number.
enum class HttpErrorKind : int {
    ConnectionFailure = 1,  // refused, reset, dropped, bad address, refused protocol, disk
    TimedOut = 2,
    Cancelled = 3,
    UnusableAnswer = 4,  // the server answered, but not with the file asked for
    AnswerTooLarge = 5,  // the answer passed the largest size its request takes
};

inline constexpr const char* kRequestCancelledText = "The request was cancelled";
inline constexpr const char* kRequestTimedOutText = "The request timed out";
inline constexpr const char* kConnectionFailureText = "A connection failure occurred";
inline constexpr const char* kUnusableAnswerText = "The answer is not the file asked for";
inline constexpr const char* kAnswerTooLargeText = "The answer is larger than the request takes";

// Keys of the details dictionary.
inline constexpr const char* kErrorDescriptionKey = "description";
inline constexpr const char* kErrorReasonKey = "reason";

struct HttpError {
    HttpErrorKind kind = HttpErrorKind::ConnectionFailure;
    Dictionary details;  // kErrorDescriptionKey always; kErrorReasonKey when known

    static HttpError make(HttpErrorKind kind, std::string reason = {});
    int code() const { return static_cast<int>(kind); }
    std::string description() const { return details.get(kErrorDescriptionKey).stringValue(); }
    std::string reason() const { return details.get(kErrorReasonKey).stringValue(); }
};

}  // namespace platform
