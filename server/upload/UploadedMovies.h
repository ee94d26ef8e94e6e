#pragma once
// What the site learns of a published upload's movie, as its lists and play information
// show it: its first frame as its picture, 320 pixels wide, and its length. Both come from
// the ffmpeg tools the first time they are asked for: the picture is kept in the server's
// state ("upload-pictures/<vid>.jpg"), the length in memory. The tools run with fixed
// argument vectors and read the movie as a plain file, whatever its name. Nothing when
// they cannot read the movie. Shared by worker threads.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace server {

class UploadedMovies {
public:
    explicit UploadedMovies(std::filesystem::path pictureFolder) : folder_(std::move(pictureFolder)) {}

    // `vid` is the video's id (digits), `movie` its file.
    std::optional<std::filesystem::path> pictureOf(const std::string& vid, const std::filesystem::path& movie);
    std::optional<std::int64_t> millisecondsOf(const std::string& vid, const std::filesystem::path& movie);

private:
    std::filesystem::path folder_;
    std::mutex mutex_;  // one tool at a time: two requests for one picture draw it once
    std::map<std::string, std::int64_t> lengths_;
};

}  // namespace server
