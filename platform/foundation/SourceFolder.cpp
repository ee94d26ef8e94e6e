/*
 * Reads the environment at each call, and an empty variable counts as unset.
 */
#include "platform/foundation/SourceFolder.h"

#include <cstdlib>

namespace platform::paths {

std::filesystem::path sourceFolder() {
    if (const char* given = std::getenv("TAVO_SOURCE_DIR"); given && *given) return given;
    return TAVO_SOURCE_DIR_DEFAULT;
}

}  // namespace platform::paths
