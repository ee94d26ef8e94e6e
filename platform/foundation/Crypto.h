#pragma once
// Digests and encodings over OpenSSL's libcrypto.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace platform {

// Lowercase hexadecimal MD5 of the bytes (of a text: its UTF-8 bytes).
std::string md5Hex(std::string_view bytes);
std::string md5Hex(const Bytes& bytes);

enum class Digest { Md5, Sha1, Sha256, Sha512 };
// Lowercase hexadecimal digest of the bytes.
std::string digestHex(Digest digest, std::string_view bytes);
// Loads the digest algorithms on a worker of the global queue. OpenSSL's first use reads
// its configuration and starts its providers, which took a launch's main thread 2-3 ms
// at its first signed request; a digest asked for meanwhile waits for the same loading.
void prepareDigests();

std::string base64Encode(const Bytes& bytes);
std::string base64Encode(std::string_view bytes);
// Nothing for text that is not Base64 (blanks and line ends are skipped).
std::optional<Bytes> base64Decode(std::string_view text);

// Random bytes from the system's generator (device tokens, advertising ids).
Bytes randomBytes(std::size_t count);
std::string hexText(const Bytes& bytes);  // lowercase

}  // namespace platform
