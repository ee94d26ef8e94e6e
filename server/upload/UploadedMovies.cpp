/*
 * Runs ffmpeg and ffprobe to get a movie's first frame and length, and remembers the results by
 * video id. Both methods hold one mutex while their tool runs, so a slow movie also delays
 * requests for other videos. Failures are not remembered, so a later request tries again.
 */
#include "server/upload/UploadedMovies.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/foundation/Log.h"
#include "server/support/ProcessRunner.h"

namespace server {

namespace fs = std::filesystem;

namespace {

// "file:" keeps a name from being read as another protocol or an option.
std::string input(const fs::path& movie) {
    std::error_code error;
    // Made absolute because the tools work in the picture folder, where a relative path would lead
    // elsewhere.
    return "file:" + fs::absolute(movie, error).string();
}

}  // namespace

std::optional<fs::path> UploadedMovies::pictureOf(const std::string& vid, const fs::path& movie) {
    std::lock_guard lock(mutex_);
    const fs::path picture = folder_ / (vid + ".jpg");
    std::error_code error;
    // An existing picture is returned as it is, without comparing it to `movie`.
    if (fs::is_regular_file(picture, error)) return picture;
    fs::create_directories(folder_, error);
    // Drawn under a scratch name and then renamed, so a half-written image never carries the name
    // that the test above accepts.
    const std::string scratch = "making_" + vid + ".jpg";
    const std::string log = "ffmpeg_" + vid + ".log";
    const bool drawn = ProcessRunner::run({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-i",
                                           input(movie), "-frames:v", "1", "-vf", "scale=320:-2", "-q:v", "4", scratch},
                                          folder_, log);
    if (!drawn) {
        platform::logWarning("server", "ffmpeg could not draw the picture of upload " + vid);
        fs::remove(folder_ / scratch, error);
        return std::nullopt;
    }
    fs::rename(folder_ / scratch, picture, error);
    fs::remove(folder_ / log, error);  // kept only when something failed
    if (error) return std::nullopt;
    return picture;
}

std::optional<std::int64_t> UploadedMovies::millisecondsOf(const std::string& vid, const fs::path& movie) {
    std::lock_guard lock(mutex_);
    if (auto known = lengths_.find(vid); known != lengths_.end()) return known->second;
    std::error_code error;
    fs::create_directories(folder_, error);
    const std::string said = "ffprobe_" + vid + ".txt";
    const bool probed = ProcessRunner::run({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                                            "default=noprint_wrappers=1:nokey=1", input(movie)},
                                           folder_, said);
    std::stringstream text;
    text << std::ifstream(folder_ / said).rdbuf();
    fs::remove(folder_ / said, error);
    char* end = nullptr;
    const std::string seconds = text.str();
    const double value = std::strtod(seconds.c_str(), &end);
    // `end` still at the start means no number was printed; isfinite also refuses "inf" and "nan",
    // which strtod accepts.
    if (!probed || end == seconds.c_str() || !std::isfinite(value) || value < 0) {
        platform::logWarning("server", "ffprobe could not measure upload " + vid);
        return std::nullopt;
    }
    // Seconds become rounded milliseconds: "12.3456" gives 12346.
    return lengths_[vid] = std::llround(value * 1000);
}

}  // namespace server
