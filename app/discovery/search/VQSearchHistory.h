#pragma once
// The search history kept in user defaults under "search_str": texts, newest first, no two
// equal (compared as typed, so "a " and "a" are two), at most six. A stored value that is
// not an array of texts counts as empty.

#include <string>
#include <vector>

namespace tavo {

class VQSearchHistory {
public:
    static constexpr const char* kKey = "search_str";
    static constexpr std::size_t kLimit = 6;

    static std::vector<std::string> words();
    // `word` goes to the front: moved there when held, else added (the oldest dropped at six).
    static void save(const std::string& word);
    // True when there was a stored history to remove.
    static bool clear();
};

}  // namespace tavo
