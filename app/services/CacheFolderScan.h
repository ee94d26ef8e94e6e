#pragma once
// Walks of the cache's folders, subfolders included: the clean-up at termination and the
// count of what is on the disk. A folder that cannot be read counts as empty.

#include <cstddef>
#include <string>

#include "platform/foundation/Date.h"

namespace tavo {

class CacheFolderScan {
public:
    // Deletes the files (not the folders) whose date is `limit` or earlier.
    static void removeFilesDatedUpTo(const std::string& folder, platform::Date limit);
    // Files and folders alike.
    static std::size_t entryCount(const std::string& folder);
};

}  // namespace tavo
