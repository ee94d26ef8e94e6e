#pragma once
// Characters as the user sees them: an emoji (joined, with a skin tone, a flag) or a letter
// with its marks is one character. The text limits cut only between such characters, so a
// cut never leaves half a surrogate pair or a mark without its letter. Bytes that are not
// UTF-8 count one character each.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavo {

class WholeCharacters {
public:
    static std::size_t count(std::string_view text);
    // The first `count` whole characters.
    static std::string prefix(std::string_view text, std::size_t count);
    // The longest run of whole characters from the start of `text` that is at most
    // `maxUnits` UTF-16 units long (nothing for a negative or zero limit).
    static std::string prefixWithinUnits(std::string_view text, std::int64_t maxUnits);
};

}  // namespace tavo
