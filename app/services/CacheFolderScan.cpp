/*
 * Walks a folder tree with error codes instead of exceptions from the iterator, either to delete
 * old files or to count entries.
 */
#include "app/services/CacheFolderScan.h"

#include <filesystem>
#include <vector>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"

namespace tavo {
namespace fs = std::filesystem;
using platform::FileSystem;

void CacheFolderScan::removeFilesDatedUpTo(const std::string& folder, platform::Date limit) {
    std::error_code ec;
    // Paths are gathered first and deleted after the walk, because removing entries under a
    // running directory iterator leaves unspecified what it still visits.
    std::vector<fs::path> due;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        auto modified = FileSystem::modificationDate(it->path());
        if (modified.ok() && *modified <= limit && !it->is_directory(ec)) due.push_back(it->path());
    }
    for (const auto& path : due)
        platform::logIfFailed("cache", "cannot remove an expired picture", FileSystem::removeItem(path));
}

std::size_t CacheFolderScan::entryCount(const std::string& folder) {
    std::error_code ec;
    std::size_t count = 0;
    // An error partway ends the walk, and the entries counted until then are returned.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        ++count;
    return count;
}

}  // namespace tavo
