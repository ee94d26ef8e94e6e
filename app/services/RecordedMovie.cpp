/*
 * Resolves a name, an absolute path or a file URL to one movie in the recordings folder, or to
 * nothing.
 */
#include "app/services/RecordedMovie.h"

#include <filesystem>

#include "app/services/FileUrl.h"
#include "app/services/Tools.h"

namespace tavo {

namespace fs = std::filesystem;

std::optional<RecordedMovie> RecordedMovie::at(const std::string& location) {
    const std::string folder = Tools::localVideoPath();
    const fs::path given = FileUrl::filePathOfUrl(location).value_or(location);
    std::string name = given.string();
    if (given.is_absolute()) {
        // Normalising both sides first makes "<folder>/a/../b.mp4" come out as "b.mp4".
        const fs::path relative = given.lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
        if (relative.empty() || *relative.begin() == "..") return std::nullopt;  // elsewhere
        name = relative.string();
    }
    // A relative name arrives here unchecked, so pathInFolder decides whether it is refused.
    const MaybeText path = Tools::pathInFolder(folder, name);
    if (!path) return std::nullopt;
    return RecordedMovie(std::move(name), *path);
}

std::string RecordedMovie::fileUrl() const { return FileUrl::fileUrlOfPath(path_); }

}  // namespace tavo
