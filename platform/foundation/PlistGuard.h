#pragma once
// Inside the foundation layer only: what both property-list forms and the keyed archive
// share.

#include <cstdint>
#include <vector>

namespace platform::plistguard {

// Containers may nest this deep; no list the app keeps comes near it. The readers refuse
// deeper lists with an error instead of running out of stack.
constexpr int kMaxNesting = 512;

// Seconds between 1970 and 2001, the property-list dates' reference.
constexpr double kSecondsFrom1970To2001 = 978307200.0;

// A read value may hold at most this many objects, and this many bytes of texts and data,
// counting a shared object once for every place that refers to it.
constexpr std::uint64_t kMaxExpandedObjects = 4'000'000;
constexpr std::uint64_t kMaxExpandedBytes = 256ull << 20;

// What each object of a list or archive expands to. Readers decode a shared object once
// and keep it shared in the Value, so a few KB whose containers each refer twice to the
// next make a value of 2^levels leaves in a millisecond; whatever walks it afterwards
// (writing JSON, comparing) walks every one of them. Counting per object as it is read
// lets the reader refuse such a value before anyone walks it. Objects are numbered
// 0 to count - 1 as the list numbers them.
class ExpansionCount {
public:
    explicit ExpansionCount(std::size_t objects = 0) : objects_(objects, 0), bytes_(objects, 0) {}

    // An object read on its own: itself, and the bytes of its text or data.
    void counted(std::size_t object, std::uint64_t bytes = 0) {
        objects_[object] = 1;
        bytes_[object] = bytes;
    }

    // A part (item, key or value) taken into a container; false once the container
    // expands past the bounds.
    [[nodiscard]] bool add(std::size_t container, std::size_t part) {
        objects_[container] = saturatingAdd(objects_[container], objects_[part]);
        bytes_[container] = saturatingAdd(bytes_[container], bytes_[part]);
        return withinBounds(container);
    }

    bool withinBounds(std::size_t object) const {
        return objects_[object] <= kMaxExpandedObjects && bytes_[object] <= kMaxExpandedBytes;
    }

private:
    static std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
        return a > UINT64_MAX - b ? UINT64_MAX : a + b;
    }

    std::vector<std::uint64_t> objects_, bytes_;
};

}  // namespace platform::plistguard
