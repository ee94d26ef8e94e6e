#pragma once
// Files that are no playable video, made from a real movie's bytes: the same length with
// everything from an offset on replaced by noise (from 0: no movie at all; from past the
// container's header: a movie whose every sample is damaged), and the movie cut short.
// The noise is the same in every run.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace tavo::testing {

inline std::string movieBytes(const std::filesystem::path& movie) {
    std::ifstream file(movie, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline std::string noiseLike(std::string movie, std::size_t from) {
    std::mt19937 noise(20261218);
    for (std::size_t i = from; i < movie.size(); ++i) movie[i] = static_cast<char>(noise());
    return movie;
}

inline std::string cutShort(const std::string& movie, std::size_t length) { return movie.substr(0, length); }

// Where the samples of an MP4 movie whose header comes first begin.
inline std::size_t samplesOffset(const std::string& movie) {
    const auto box = movie.find("mdat");
    return box == std::string::npos ? 0 : box + 4;
}

}  // namespace tavo::testing
