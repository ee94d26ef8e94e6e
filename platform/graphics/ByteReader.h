#pragma once
// A file held in memory, read from the front by a decoder that asks for its bytes.

#include <algorithm>
#include <cstring>

#include "platform/foundation/Value.h"

namespace platform {

class ByteReader {
public:
    explicit ByteReader(const Bytes& data) : data_(data) {}

    // Copies up to `length` bytes to `out`, fewer at the end of the data; returns how many.
    std::size_t read(std::uint8_t* out, std::size_t length) {
        const std::size_t count = std::min(length, data_.size() - at_);
        if (count > 0) std::memcpy(out, data_.data() + at_, count);
        at_ += count;
        return count;
    }

    // Bytes read so far.
    std::size_t position() const { return at_; }

private:
    const Bytes& data_;
    std::size_t at_ = 0;
};

}  // namespace platform
