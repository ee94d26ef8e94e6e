#pragma once
// The sink of ordinary requests: the whole body in memory.

#include "platform/net/ResponseSink.h"

namespace platform {

class MemoryResponseSink final : public ResponseSink {
public:
    Verdict begin(long status, const HeaderList& headers) override;
    bool write(const char* data, std::size_t size) override;
    bool finish() override { return true; }
    void abandon() override { body_.clear(); }
    HttpError failure() const override { return HttpError::make(HttpErrorKind::ConnectionFailure); }
    Bytes takeBody() override { return std::move(body_); }

private:
    Bytes body_;  // network thread
};

}  // namespace platform
