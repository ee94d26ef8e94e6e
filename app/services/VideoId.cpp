#include "app/services/VideoId.h"

#include <algorithm>

namespace tavo {

namespace {

// ASCII only, whatever the process's locale calls a letter.
bool isIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

bool VideoId::isValid(std::string_view id) {
    if (id.empty() || id.size() > kLongest || id.front() == '-') return false;
    return std::all_of(id.begin(), id.end(), isIdCharacter);
}

}  // namespace tavo
