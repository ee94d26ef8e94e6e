#pragma once
// Plain files in the user's caches folder, by file name. A name that is not a plain file name
// (empty, "." or "..", or holding a "/" or a NUL) names no file: it never reaches outside the
// folder, and the operations treat it as a missing file that cannot be written. Files are
// dated by the app's clock, which the expiry test reads too.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace tavo {

class CacheFiles {
public:
    static std::optional<std::string> pathForName(const std::string& name);
    // Replaces the file.
    static bool store(const std::string& name, const platform::Bytes& contents);
    static std::string text(const std::string& name);  // "" when there is none
    static std::optional<platform::Bytes> data(const std::string& name);
    // True when the file is missing, or older than `seconds` (then it is deleted).
    static bool expired(const std::string& name, double seconds);
    static bool exists(const std::string& name);
    // True when there was no file, else whether deleting it worked.
    static bool remove(const std::string& name);
};

}  // namespace tavo
