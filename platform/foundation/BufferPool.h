#pragma once
// Byte buffers waiting for reuse. A buffer handed out comes back when its last holder lets
// go, on whatever thread that is; the lock it comes back through orders that holder's reads
// before the next writer's writes. A fresh buffer pays a page fault per page on first touch,
// so a steady stream of large frames reuses a few instead of making one each.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class BufferPool : public std::enable_shared_from_this<BufferPool> {
public:
    using Buffer = std::vector<std::uint8_t>;

    // Keeps at most `kept` free buffers; more let go at once are freed.
    static std::shared_ptr<BufferPool> make(std::size_t kept) {
        return std::shared_ptr<BufferPool>(new BufferPool(kept));
    }

    // A buffer of `size` bytes, its contents unspecified. The most recently given back that
    // holds `size` without growing comes first (its pages are the warmest), else any.
    std::shared_ptr<Buffer> take(std::size_t size) {
        std::unique_ptr<Buffer> buffer;
        {
            std::lock_guard lock(mutex_);
            auto fits =
                std::find_if(free_.rbegin(), free_.rend(), [&](const auto& b) { return b->capacity() >= size; });
            if (fits == free_.rend() && !free_.empty()) fits = free_.rbegin();
            if (fits != free_.rend()) {
                buffer = std::move(*fits);
                free_.erase(std::next(fits).base());
            }
        }
        if (!buffer) buffer = std::make_unique<Buffer>();
        buffer->resize(size);
        std::weak_ptr<BufferPool> weakPool = weak_from_this();
        return std::shared_ptr<Buffer>(buffer.release(), [weakPool](Buffer* b) {
            std::unique_ptr<Buffer> owned(b);
            if (auto pool = weakPool.lock()) pool->giveBack(std::move(owned));
        });
    }

private:
    explicit BufferPool(std::size_t kept) : kept_(kept) {}

    void giveBack(std::unique_ptr<Buffer> buffer) {
        std::lock_guard lock(mutex_);
        if (free_.size() < kept_) free_.push_back(std::move(buffer));
    }

    const std::size_t kept_;
    std::mutex mutex_;  // takers and the threads that let buffers go
    std::vector<std::unique_ptr<Buffer>> free_;
};

}  // namespace platform
