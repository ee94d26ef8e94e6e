#pragma once
// Bytes in one encoding to UTF-8 text. Two rules for bytes that are invalid in their
// encoding: the replacing decoders make each invalid sequence one U+FFFD and go on after
// it, as browsers read pages, so their text is always valid UTF-8 and one bad byte costs
// one character; the strict conversion gives nothing, as the API's answers want (a damaged
// answer is no answer).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Every byte is the code point of its value.
std::string latin1ToUtf8(std::string_view bytes);
// Latin-1 but for 0x80 to 0x9F, which hold the euro sign, curly quotes, dashes and the like.
std::string windows1252ToUtf8(std::string_view bytes);
// ASCII, and the bytes from 0x80 up in the private-use range from U+F780.
std::string userDefinedToUtf8(std::string_view bytes);

// UTF-8 as it is where well formed; an overlong form, a surrogate, a code point past
// U+10FFFF or a sequence cut short is U+FFFD for its longest well-formed start.
std::string utf8Replacing(std::string_view bytes);
// A lone surrogate and an odd byte at the end are U+FFFD.
std::string utf16Replacing(std::string_view bytes, bool bigEndian);

// Through the system's iconv, by its name of the charset: nothing when iconv does not know
// it, or (strict) when a byte is invalid in it or a character is cut off at the end.
std::optional<std::string> iconvStrict(std::string_view bytes, const char* charset);
// A byte iconv refuses is U+FFFD (or what `strayByte` makes of it, when it gives other than
// 0), and decoding goes on at the next byte, also after a character cut off at the end.
std::optional<std::string> iconvReplacing(std::string_view bytes, const char* charset,
                                          char32_t (*strayByte)(std::uint8_t) = nullptr);

}  // namespace platform
