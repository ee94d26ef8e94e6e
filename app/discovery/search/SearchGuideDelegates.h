#pragma once
// What the search guide's parts tell each other: the guide view tells the search screen
// (a word to search, whether it has anything to show, the hot words); the data source
// tells the guide view; a section header tells the guide view its clear button was tapped.

#include <string>

#include "platform/foundation/Value.h"

namespace tavo {

class SearchGuideViewDelegate {
public:
    virtual ~SearchGuideViewDelegate() = default;
    virtual void searchByWord(const std::string& word) = 0;
    virtual void reportDataResult(bool ok) = 0;
    virtual void getHotWords(const platform::Array& words) = 0;
};

class SearchGuideDataSourceDelegate {
public:
    virtual ~SearchGuideDataSourceDelegate() = default;
    virtual void requestFinish(bool ok) = 0;
    virtual void searchByKeyWord(const std::string& word) = 0;
    virtual void getHotWords(const platform::Array& words) = 0;
};

class SearchGuideSectionDelegate {
public:
    virtual ~SearchGuideSectionDelegate() = default;
    virtual void didClickCleanBtn() = 0;
};

}  // namespace tavo
