#pragma once
// A web view's back-forward list: the addresses of the pages loaded, and which one shows.
// A new page drops what lay ahead of the current one; going back and forward only moves.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class WebHistory {
public:
    // A newly loaded page becomes current; the pages ahead are dropped.
    void push(std::string url);
    bool canGoBack() const { return current_ > 0; }
    bool canGoForward() const { return current_ + 1 < entries_.size(); }
    // The entry `offset` steps away from the current one (-1 back, +1 forward), if any.
    std::optional<std::string> entryAt(int offset) const;
    // Makes that entry current (after its page loaded).
    void move(int offset);
    std::optional<std::string> current() const { return entryAt(0); }
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::string> entries_;
    std::size_t current_ = 0;  // meaningful when entries_ is not empty
};

}  // namespace platform
