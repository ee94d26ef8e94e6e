#pragma once
// The user's own list of upload tags, kept in the standard user defaults under
// "LocalTagsKey" in the user's order. Until the first change the list is the five built-in
// tags; the first change stores the whole list, built-in tags included. Entries that are not
// texts (a damaged store) are left out when the list is read. Main thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

class LocalTagsUtil {
public:
    static constexpr const char* kLocalTagsKey = "LocalTagsKey";

    static std::vector<std::string> defaultTags();
    static std::vector<std::string> localTags();
    // Kept for callers to come; nothing in the app calls it yet.
    static void addTagForLocalWith(std::string_view tag);
    // Removes the first equal entry; stores the list also when nothing matched.
    // Kept for callers to come; nothing in the app calls these yet.
    static void deleteTagForLocalWith(std::string_view tag);
    static void deleteTagForLocalAt(std::size_t index);
    static void deleteAllTags();

private:
    static void store(const std::vector<std::string>& tags);
};

}  // namespace tavo
