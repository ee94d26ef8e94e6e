/*
 * Keeps a list and an index into it, with entryAt as the one bounds check that both reading and
 * moving go through.
 */
#include "platform/ui/WebHistory.h"

namespace platform {

void WebHistory::push(std::string url) {
    // On A, B, C with B current, a push of D leaves A, B, D.
    if (!entries_.empty()) entries_.resize(current_ + 1);
    entries_.push_back(std::move(url));
    current_ = entries_.size() - 1;
}

std::optional<std::string> WebHistory::entryAt(int offset) const {
    if (entries_.empty()) return std::nullopt;
    long index = long(current_) + offset;
    if (index < 0 || index >= long(entries_.size())) return std::nullopt;
    return entries_[std::size_t(index)];
}

void WebHistory::move(int offset) {
    if (entryAt(offset)) current_ = std::size_t(long(current_) + offset);
}

}  // namespace platform
