#include "platform/net/MemoryResponseSink.h"

namespace platform {

ResponseSink::Verdict MemoryResponseSink::begin(long status, const HeaderList& headers) {
    // An answer that came after a retry replaces what a failed attempt left.
    body_.clear();
    // Reserve for the announced length, but never trust a server with a huge allocation.
    constexpr std::int64_t kReserveLimit = 64 << 20;
    std::int64_t length = integerValueOfText(headerValue(headers, "Content-Length"));
    if (length > 0 && length <= kReserveLimit) body_.reserve(static_cast<std::size_t>(length));
    return Verdict::Accept;
}

bool MemoryResponseSink::write(const char* data, std::size_t size) {
    body_.insert(body_.end(), data, data + size);
    return true;
}

}  // namespace platform
