#include "platform/net/MemoryResponseSink.h"

#include <string>

namespace platform {

ResponseSink::Verdict MemoryResponseSink::begin(long status, const HeaderList& headers) {
    // An answer that came after a retry replaces what a failed attempt left.
    body_.clear();
    refusedLarge_ = false;
    // Reserve for the announced length, but never trust a server with a huge allocation.
    constexpr std::int64_t kReserveLimit = 64 << 20;
    std::int64_t length = integerValueOfText(headerValue(headers, "Content-Length"));
    if (const std::string encoding = headerValue(headers, "Content-Encoding");
        !encoding.empty() && encoding != "identity")
        length = 0;  // the compressed length: the body written is longer, and is counted as it comes
    if (tooLarge(length)) {
        refusedLarge_ = true;
        return Verdict::Refuse;
    }
    if (length > 0 && length <= kReserveLimit) body_.reserve(static_cast<std::size_t>(length));
    return Verdict::Accept;
}

bool MemoryResponseSink::write(const char* data, std::size_t size) {
    if (tooLarge(std::int64_t(body_.size() + size))) {
        refusedLarge_ = true;
        body_.clear();
        return false;
    }
    body_.insert(body_.end(), data, data + size);
    return true;
}

HttpError MemoryResponseSink::failure() const {
    if (!refusedLarge_) return HttpError::make(HttpErrorKind::ConnectionFailure);
    return HttpError::make(HttpErrorKind::AnswerTooLarge,
                           "The answer is larger than " + std::to_string(maximumBytes_) + " bytes");
}

}  // namespace platform
