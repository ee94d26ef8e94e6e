/*
 * Wraps OpenSSL's digests, base64 and random bytes in calls that return strings or Bytes. Every
 * digest goes through digestHex(), which gets its algorithm from a set fetched on first use;
 * prepareDigests() can trigger that fetch early on another thread. Base64 decoding skips
 * whitespace but refuses other foreign characters and incomplete groups.
 */
#include "platform/foundation/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/foundation/DispatchQueue.h"

namespace platform {

namespace {

// Fetched once and kept for the process: a digest made with EVP_md5() looks the algorithm
// up in the library's providers again on every call, which costs as much as hashing a
// request's parameters.
const EVP_MD* fetchedAlgorithm(const char* name, const EVP_MD* fallback) {
    const EVP_MD* fetched = EVP_MD_fetch(nullptr, name, nullptr);
    // A failed fetch gives null; the library's built-in descriptor then takes its place.
    return fetched ? fetched : fallback;
}

const EVP_MD* digestAlgorithm(Digest kind) {
    // Function-local statics are initialised once even when threads race here; latecomers wait.
    // The first call fetches all four, whichever kind it asks for.
    static const EVP_MD* const md5 = fetchedAlgorithm("MD5", EVP_md5());
    static const EVP_MD* const sha1 = fetchedAlgorithm("SHA1", EVP_sha1());
    static const EVP_MD* const sha256 = fetchedAlgorithm("SHA256", EVP_sha256());
    static const EVP_MD* const sha512 = fetchedAlgorithm("SHA512", EVP_sha512());
    switch (kind) {
        case Digest::Sha1: return sha1;
        case Digest::Sha256: return sha256;
        case Digest::Sha512: return sha512;
        case Digest::Md5: break;
    }
    return md5;
}

}  // namespace

std::string digestHex(Digest kind, std::string_view bytes) {
    // Room for the largest digest; length tells how much was written, such as 16 bytes for MD5,
    // which become 32 hex characters.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, digestAlgorithm(kind), nullptr);
    return hexText(Bytes(digest, digest + length));
}

void prepareDigests() {
    // Asking for one kind is enough, as the lookup fills in the others too.
    DispatchQueue::global().async([] { (void)digestAlgorithm(Digest::Md5); });
}

std::string md5Hex(std::string_view bytes) { return digestHex(Digest::Md5, bytes); }

std::string md5Hex(const Bytes& bytes) {
    return md5Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string base64Encode(std::string_view bytes) {
    // Four characters for each started group of three bytes: 4 bytes give 4 * ((4 + 2) / 3) = 8.
    // The NUL that EVP_EncodeBlock appends lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}

std::string base64Encode(const Bytes& bytes) {
    return base64Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<Bytes> base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
                  c == '=';
        if (!ok) return std::nullopt;
        clean += c;
    }
    // Counted after whitespace is dropped, so wrapped text passes, while "TQ" without its padding
    // is refused.
    if (clean.size() % 4 != 0) return std::nullopt;
    Bytes out(clean.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                            static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes; take them off.
    std::size_t padding = 0;
    // "TQ==" decodes to 3 bytes with padding 2, which leaves the 1 real byte.
    if (!clean.empty() && clean.back() == '=') ++padding;
    if (clean.size() > 1 && clean[clean.size() - 2] == '=') ++padding;
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

Bytes randomBytes(std::size_t count) {
    Bytes out(count);
    RAND_bytes(out.data(), static_cast<int>(count));
    return out;
}

std::string hexText(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        // High half first, so 0x0A becomes "0a" and each byte takes exactly two characters.
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

}  // namespace platform
