#pragma once
// What the search screen's input flow asks of the screen: a search for a keyword the user
// gave (typed, or picked among the suggestions), and the clearing of the history, which
// the search guide shows as well.

#include <string>

namespace tavo {

class SearchInputDelegate {
public:
    virtual ~SearchInputDelegate() = default;
    // The keyword becomes the current search; the overlay first shows its loading state
    // when `showsLoading`.
    virtual void searchFromInput(const std::string& keyword, bool showsLoading) = 0;
    virtual void didClickCleanSearchHistoryBtn() = 0;
};

}  // namespace tavo
