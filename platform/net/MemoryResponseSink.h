#pragma once
// The sink of ordinary requests: the whole body in memory, up to a largest size when one
// is set: a longer body (announced or arriving) ends the attempt as a connection failure
// and is not kept.

#include "platform/net/ResponseSink.h"

namespace platform {

class MemoryResponseSink final : public ResponseSink {
public:
    // 0: no largest size.
    explicit MemoryResponseSink(std::size_t maximumBytes = 0) : maximumBytes_(maximumBytes) {}

    Verdict begin(long status, const HeaderList& headers) override;
    bool write(const char* data, std::size_t size) override;
    bool finish() override { return true; }
    void abandon() override { body_.clear(); }
    HttpError failure() const override;
    Bytes takeBody() override { return std::move(body_); }

private:
    bool tooLarge(std::int64_t bytes) const { return maximumBytes_ > 0 && bytes > std::int64_t(maximumBytes_); }

    const std::size_t maximumBytes_;
    Bytes body_;  // network thread, as the flag
    bool refusedLarge_ = false;
};

}  // namespace platform
