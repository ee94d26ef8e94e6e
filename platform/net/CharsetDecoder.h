#pragma once
// Answer bodies to UTF-8 text by the charset they declare. An answer that declares none
// is read as ISO Latin-1 (every byte is a character, so it never fails); servers that send
// UTF-8 must say so. Other charsets (GBK, Big5, Shift_JIS, ...) go through iconv. This is
// the rule of the API's answers, whose damaged bodies give no text; web pages are read as
// browsers read them instead, through TextEncoding.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform {

// "text/html; charset=\"GBK\"" → "gbk"; "" when the type names no charset.
std::string charsetOfContentType(std::string_view contentType);

// The bytes as UTF-8; nothing when they are invalid in the charset or it is unknown.
std::optional<std::string> decodeText(const Bytes& bytes, std::string_view charset);

}  // namespace platform
