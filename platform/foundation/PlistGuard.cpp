#include "platform/foundation/PlistGuard.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::plistguard {
namespace {

// A binary list: "bplist00", the objects, a table of their offsets, and a 32-byte trailer
// with the widths of offsets and references, the object count, the top object and the
// table's offset. Containers hold references (object numbers); a dictionary holds its keys'
// references, then its values'.
class BinaryList {
public:
    explicit BinaryList(std::string_view bytes) : bytes_(bytes) {}

    bool isSafe() { return readTrailer() && textsAreSound() && nestingIsShallow(); }

private:
    static constexpr std::size_t kHeader = 8, kTrailer = 32;

    std::uint64_t number(std::uint64_t at, std::uint64_t width) const {
        std::uint64_t value = 0;
        for (std::uint64_t i = 0; i < width; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes_[at + i]);
        return value;
    }

    bool readTrailer() {
        if (bytes_.size() < kHeader + kTrailer) return false;
        end_ = bytes_.size() - kTrailer;
        offsetWidth_ = static_cast<std::uint8_t>(bytes_[end_ + 6]);
        referenceWidth_ = static_cast<std::uint8_t>(bytes_[end_ + 7]);
        count_ = number(end_ + 8, 8);
        top_ = number(end_ + 16, 8);
        table_ = number(end_ + 24, 8);
        if (offsetWidth_ < 1 || offsetWidth_ > 8 || referenceWidth_ < 1 || referenceWidth_ > 8) return false;
        if (table_ < kHeader || table_ > end_ || count_ > (end_ - table_) / offsetWidth_) return false;
        return top_ < count_;
    }

    // Where object `index` starts, or 0 when the table points outside the objects.
    std::uint64_t offsetOf(std::uint64_t index) const {
        std::uint64_t at = number(table_ + index * offsetWidth_, offsetWidth_);
        return at >= kHeader && at < end_ ? at : 0;
    }

    // The element count of the object at `at` and where its elements start.
    bool readCount(std::uint64_t at, std::uint64_t& count, std::uint64_t& start) const {
        count = static_cast<std::uint8_t>(bytes_[at]) & 0xF;
        start = at + 1;
        if (count != 0xF) return true;
        if (start >= end_) return false;
        auto marker = static_cast<std::uint8_t>(bytes_[start]);
        std::uint64_t width = std::uint64_t{1} << (marker & 0xF);
        if ((marker >> 4) != 0x1 || width > 8 || start + 1 + width > end_) return false;
        count = number(start + 1, width);
        start += 1 + width;
        return true;
    }

    static unsigned kindOf(std::uint8_t marker) { return marker >> 4; }
    static bool isContainer(unsigned kind) { return kind == 0xA || kind == 0xB || kind == 0xC || kind == 0xD; }

    bool textsAreSound() const {
        for (std::uint64_t i = 0; i < count_; ++i) {
            std::uint64_t at = offsetOf(i);
            if (!at) return false;
            unsigned kind = kindOf(static_cast<std::uint8_t>(bytes_[at]));
            if (kind != 0x5 && kind != 0x6 && kind != 0x7) continue;  // ASCII, UTF-16, UTF-8 texts
            std::uint64_t length = 0, start = 0;
            if (!readCount(at, length, start)) return false;
            std::uint64_t unit = kind == 0x6 ? 2 : 1;
            if (length > (end_ - start) / unit) return false;
            for (std::uint64_t k = 0; k < length; ++k)
                if (number(start + k * unit, unit) == 0) return false;
        }
        return true;
    }

    // The references of a container object; false when they do not fit in the list.
    bool references(std::uint64_t index, std::uint64_t& first, std::uint64_t& total) const {
        std::uint64_t at = offsetOf(index);
        if (!at) return false;
        std::uint64_t length = 0;
        if (!readCount(at, length, first)) return false;
        total = kindOf(static_cast<std::uint8_t>(bytes_[at])) == 0xD ? length * 2 : length;
        if (length > end_ || total > (end_ - first) / referenceWidth_) return false;
        return true;
    }

    // Depth-first from the top object, without recursion; shared objects are measured once.
    bool nestingIsShallow() const {
        enum : std::uint8_t { Unseen, Open, Measured };
        std::vector<std::uint8_t> state(count_, Unseen);
        std::vector<std::uint16_t> depth(count_, 0);
        struct Frame {
            std::uint64_t index, first, total, next = 0;
            std::uint16_t deepest = 0;
        };
        std::vector<Frame> stack;
        auto open = [&](std::uint64_t index) {
            std::uint64_t at = offsetOf(index);
            if (!at) return false;
            if (!isContainer(kindOf(static_cast<std::uint8_t>(bytes_[at])))) {
                state[index] = Measured;
                return true;
            }
            if (stack.size() >= static_cast<std::size_t>(kMaxNesting)) return false;
            Frame frame{index, 0, 0};
            if (!references(index, frame.first, frame.total)) return false;
            state[index] = Open;
            stack.push_back(frame);
            return true;
        };
        if (!open(top_)) return false;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next < frame.total) {
                std::uint64_t child = number(frame.first + frame.next * referenceWidth_, referenceWidth_);
                ++frame.next;
                if (child >= count_ || state[child] == Open) return false;  // outside, or a cycle
                if (state[child] == Measured) {
                    frame.deepest = std::max(frame.deepest, depth[child]);
                    continue;
                }
                if (!open(child)) return false;
                continue;
            }
            std::uint64_t index = frame.index;
            depth[index] = static_cast<std::uint16_t>(frame.deepest + 1);
            state[index] = Measured;
            stack.pop_back();
            if (depth[index] > kMaxNesting) return false;
            if (!stack.empty()) stack.back().deepest = std::max(stack.back().deepest, depth[index]);
        }
        return true;
    }

    std::string_view bytes_;
    std::uint64_t end_ = 0;  // where the trailer starts
    std::uint64_t offsetWidth_ = 0, referenceWidth_ = 0;
    std::uint64_t count_ = 0, top_ = 0, table_ = 0;
};

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.compare(at, prefix.size(), prefix) == 0;
}

}  // namespace

bool binaryIsSafe(std::string_view bytes) { return BinaryList(bytes).isSafe(); }

bool xmlIsSafe(std::string_view bytes) {
    int depth = 0;
    for (std::size_t at = bytes.find('<'); at != std::string_view::npos; at = bytes.find('<', at + 1)) {
        bool closing = startsWith(bytes, at + 1, "/");
        std::size_t name = at + (closing ? 2 : 1);
        std::size_t after;
        if (startsWith(bytes, name, "array"))
            after = name + 5;
        else if (startsWith(bytes, name, "dict"))
            after = name + 4;
        else
            continue;
        std::size_t close = bytes.find('>', after);
        if (close == std::string_view::npos) return true;  // unfinished: libplist refuses it
        if (closing) {
            --depth;
        } else if (bytes[close - 1] != '/' && ++depth > kMaxNesting) {
            return false;
        }
    }
    return true;
}

}  // namespace platform::plistguard
