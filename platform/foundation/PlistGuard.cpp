/*
 * Scans the raw bytes of an XML property list and refuses it when arrays and dicts nest deeper
 * than kMaxNesting, before a parser builds anything from it. It hops from one "<" to the next,
 * skips markup that holds no elements, and keeps a running depth. It does not judge whether the
 * XML is well formed.
 */
#include "platform/foundation/PlistGuard.h"

namespace platform::plistguard {
namespace {

// `at` may equal the text's size, where a non-empty prefix simply fails, but must not pass it:
// compare() would throw.
bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.compare(at, prefix.size(), prefix) == 0;
}

// Where the markup at `at` that holds no elements (comment, CDATA, processing
// instruction, declaration) ends, or `at` when the markup is a tag.
std::size_t endOfInertMarkup(std::string_view bytes, std::size_t at) {
    auto after = [&](std::string_view close) {
        std::size_t end = bytes.find(close, at);
        return end == std::string_view::npos ? bytes.size() : end + close.size();
    };
    if (startsWith(bytes, at, "<!--")) return after("-->");
    if (startsWith(bytes, at, "<![CDATA[")) return after("]]>");
    if (startsWith(bytes, at, "<?")) return after("?>");
    // Tested last, since comments and CDATA also begin with "<!". A "[" before the first ">" means
    // an internal subset, whose own declarations contain ">", so only "]>" ends it.
    if (startsWith(bytes, at, "<!")) {
        std::size_t bracket = bytes.find('[', at), close = bytes.find('>', at);
        return bracket < close ? after("]>") : after(">");
    }
    return at;
}

}  // namespace

bool xmlIsSafe(std::string_view bytes) {
    int depth = 0;
    for (std::size_t at = bytes.find('<'); at != std::string_view::npos; at = bytes.find('<', at + 1)) {
        if (std::size_t end = endOfInertMarkup(bytes, at); end != at) {
            if (end >= bytes.size()) return true;
            // The loop searches from at + 1, so this resumes exactly at `end`.
            at = end - 1;
            continue;
        }
        bool closing = startsWith(bytes, at + 1, "/");
        std::size_t name = at + (closing ? 2 : 1);
        std::size_t after;
        if (startsWith(bytes, name, "array"))
            after = name + 5;
        else if (startsWith(bytes, name, "dict"))
            after = name + 4;
        else
            continue;
        if (after < bytes.size() && bytes[after] != '>' && bytes[after] != '/' && bytes[after] != ' ' &&
            bytes[after] != '\t' && bytes[after] != '\n' && bytes[after] != '\r')
            continue;  // another element whose name starts the same
        std::size_t close = bytes.find('>', after);
        if (close == std::string_view::npos) return true;  // unfinished: libplist refuses it
        if (closing) {
            // A self-closing <array/> leaves the depth alone, because the "/" test comes before
            // the increment. With 512 containers open, the next opening tag makes 513 and is
            // refused.
            --depth;
        } else if (bytes[close - 1] != '/' && ++depth > kMaxNesting) {
            return false;
        }
    }
    return true;
}

}  // namespace platform::plistguard
