#pragma once
// The sink of ordinary requests: the whole body in memory, up to a largest size: a longer
// body ends the attempt as an AnswerTooLarge failure and is not kept. The bytes counted are
// the ones written, after a compressed answer is inflated (a small gzip answer can inflate
// a thousandfold); an announced length refuses the answer before its body only when it
// counts the same bytes, that is when the answer is not compressed.

#include "platform/net/ResponseSink.h"

namespace platform {

class MemoryResponseSink final : public ResponseSink {
public:
    // HttpRequest::kNoResponseLimit (0): no largest size.
    explicit MemoryResponseSink(std::size_t maximumBytes) : maximumBytes_(maximumBytes) {}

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
