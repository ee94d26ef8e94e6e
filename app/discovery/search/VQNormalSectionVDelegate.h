#pragma once
// What the sort bar tells the search screen: a sort chosen (its text and its code).

#include <string>

namespace tavo {

class VQNormalSectionVDelegate {
public:
    virtual ~VQNormalSectionVDelegate() = default;
    virtual void onClickSortBtn(const std::string& sort, int sortNum) = 0;
};

}  // namespace tavo
