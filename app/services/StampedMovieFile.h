#pragma once
// Recordings and imported movies are named by the time to the second ("20261215190102.mp4")
// in one folder. A name already taken gets "_2", "_3" ... before the extension, and a file is
// put under its name with a hard link, which fails rather than replace: nothing recorded or
// imported in the same second, by this thread or another, is ever overwritten.

#include <filesystem>
#include <string>

#include "platform/foundation/Error.h"

namespace tavo {

class StampedMovieFile {
public:
    // The first name of `stamp` free in `folder` at the moment of asking.
    static std::filesystem::path freePath(const std::filesystem::path& folder, const std::string& stamp,
                                          const std::string& extension);
    // Puts the whole file `finished` (on `folder`'s file system) under the first free name
    // and takes its old name away.
    static platform::Result<std::filesystem::path> keep(const std::filesystem::path& finished,
                                                        const std::filesystem::path& folder, const std::string& stamp,
                                                        const std::string& extension);
    // Copies `source` into `folder` through a hidden part file (PartFile), then keeps it under
    // the first free name with `source`'s extension: a half copy never shows under a movie's
    // name, and one a killed process left is swept away later.
    static platform::Result<std::filesystem::path> copyIn(const std::filesystem::path& source,
                                                          const std::filesystem::path& folder,
                                                          const std::string& stamp);
};

}  // namespace tavo
