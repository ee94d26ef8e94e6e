#pragma once
// Text helpers. Texts are UTF-8; lengths, indexes and ranges that the app counts are in
// UTF-16 code units, as the phone's text type counted them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);

std::size_t utf16Length(std::string_view utf8);
// Substring by UTF-16 location and length, clamped to the text. A cut through a surrogate
// pair drops the half character rather than producing invalid UTF-8.
std::string utf16Substring(std::string_view utf8, std::size_t location, std::size_t length);
std::string utf16Prefix(std::string_view utf8, std::size_t length);
std::string utf16SuffixFrom(std::string_view utf8, std::size_t location);
// Byte offset in `utf8` of the UTF-16 index (clamped to the text's end).
std::size_t utf8OffsetOfUtf16Index(std::string_view utf8, std::size_t index);
std::size_t utf16IndexOfUtf8Offset(std::string_view utf8, std::size_t offset);

bool hasPrefix(std::string_view text, std::string_view prefix);
bool hasSuffix(std::string_view text, std::string_view suffix);
bool contains(std::string_view text, std::string_view part);
std::string trimmed(std::string_view text);  // blanks and line ends at both ends
std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string join(const std::vector<std::string>& parts, std::string_view separator);
std::string replacingAll(std::string_view text, std::string_view what, std::string_view with);
std::string lowercased(std::string_view ascii);

// The text made safe as the content of an HTML or XML element: "&", "<" and ">" become
// entities. Quotes as well make it safe inside a quoted attribute value: the double quote
// becomes "&quot;", the apostrophe "&#39;" (Numeric, which HTML 4 reads too) or "&apos;"
// (Named, for XML readers and peers that expect the name).
enum class MarkupQuotes { Kept, Numeric, Named };
std::string escapedMarkup(std::string_view text, MarkupQuotes quotes = MarkupQuotes::Kept);

// printf-style formatting into a std::string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
