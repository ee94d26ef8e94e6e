#include "app/services/StampedMovieFile.h"

#include <atomic>
#include <cerrno>
#include <system_error>

namespace tavo {

namespace fs = std::filesystem;

namespace {

platform::Error fileError(const std::error_code& error) { return {"file", error.value(), error.message()}; }

// A name may stay taken for good only so many times in a row (a folder full of one
// second's files is no longer a race).
constexpr int kMostNameAttempts = 100;

// Copies running at once each get a part file of their own.
std::atomic<unsigned> nextCopy{0};

}  // namespace

fs::path StampedMovieFile::freePath(const fs::path& folder, const std::string& stamp, const std::string& extension) {
    const std::string dot = extension.empty() ? "" : "." + extension;
    std::error_code error;
    fs::path path = folder / (stamp + dot);
    for (int n = 2; fs::exists(fs::symlink_status(path, error)); ++n)
        path = folder / (stamp + "_" + std::to_string(n) + dot);
    return path;
}

platform::Result<fs::path> StampedMovieFile::keep(const fs::path& finished, const fs::path& folder,
                                                  const std::string& stamp, const std::string& extension) {
    for (int attempt = 0; attempt < kMostNameAttempts; ++attempt) {
        const fs::path target = freePath(folder, stamp, extension);
        std::error_code error;
        fs::create_hard_link(finished, target, error);
        if (error == std::errc::file_exists) continue;  // taken since it was found free
        if (error) return fileError(error);
        fs::remove(finished, error);
        return target;
    }
    return platform::Error{"file", EEXIST, "no free name for " + stamp};
}

platform::Result<fs::path> StampedMovieFile::copyIn(const fs::path& source, const fs::path& folder,
                                                    const std::string& stamp) {
    std::error_code error;
    if (!fs::is_regular_file(source, error)) return platform::Error{"file", ENOENT, "no movie at " + source.string()};
    std::string extension = source.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    const fs::path hidden = folder / ("." + stamp + "-" + std::to_string(nextCopy++) + ".part");
    if (!fs::copy_file(source, hidden, fs::copy_options::overwrite_existing, error)) {
        std::error_code ignored;
        fs::remove(hidden, ignored);
        return fileError(error);
    }
    auto kept = keep(hidden, folder, stamp, extension);
    if (!kept.ok()) {
        std::error_code ignored;
        fs::remove(hidden, ignored);
    }
    return kept;
}

}  // namespace tavo
