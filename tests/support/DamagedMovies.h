#pragma once
// Files that are no playable video, made from a real movie's bytes: the same length with
// everything from an offset on replaced by noise or zeros (from 0: no movie at all; from past
// the container's header: a movie whose every sample is damaged; from part way into the
// samples: a movie whose pictures stop decoding there), and the movie cut short. The noise
// is the same in every run.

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

inline std::string zerosLike(std::string movie, std::size_t from) {
    for (std::size_t i = from; i < movie.size(); ++i) movie[i] = 0;
    return movie;
}

inline std::string cutShort(const std::string& movie, std::size_t length) { return movie.substr(0, length); }

// Where the samples of an MP4 movie whose header comes first begin.
inline std::size_t samplesOffset(const std::string& movie) {
    const auto box = movie.find("mdat");
    return box == std::string::npos ? 0 : box + 4;
}

// The offset `fraction` (0 to 1) of the way through the samples of such a movie: its
// pictures and sound are interleaved in time order, so about that far into its length.
inline std::size_t samplesPart(const std::string& movie, double fraction) {
    const std::size_t start = samplesOffset(movie);
    return start + static_cast<std::size_t>(static_cast<double>(movie.size() - start) * fraction);
}

}  // namespace tavo::testing
