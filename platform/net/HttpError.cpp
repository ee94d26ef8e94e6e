/*
 * Builds an error from its kind, choosing the fixed description that goes with it. A kind without
 * a case of its own gets the connection failure text.
 */
#include "platform/net/HttpError.h"

namespace platform {

HttpError HttpError::make(HttpErrorKind kind, std::string reason) {
    HttpError error;
    error.kind = kind;
    const char* description = kind == HttpErrorKind::TimedOut         ? kRequestTimedOutText
                              : kind == HttpErrorKind::Cancelled      ? kRequestCancelledText
                              : kind == HttpErrorKind::UnusableAnswer ? kUnusableAnswerText
                              : kind == HttpErrorKind::AnswerTooLarge ? kAnswerTooLargeText
                                                                      : kConnectionFailureText;
    error.details.set(kErrorDescriptionKey, description);
    // An empty reason leaves the key out, so its presence means a cause was given.
    if (!reason.empty()) error.details.set(kErrorReasonKey, std::move(reason));
    return error;
}

}  // namespace platform
