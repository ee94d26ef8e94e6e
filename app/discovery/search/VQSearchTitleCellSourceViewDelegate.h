#pragma once
// What the source picker tells its series card: the row of the source chosen.

#include <cstddef>

namespace tavo {

class VQSearchTitleCellSourceViewDelegate {
public:
    virtual ~VQSearchTitleCellSourceViewDelegate() = default;
    virtual void onClickSourceTV(std::size_t index) = 0;
};

}  // namespace tavo
