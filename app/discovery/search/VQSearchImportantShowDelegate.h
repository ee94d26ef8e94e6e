#pragma once
// What the stack of series cards tells the search screen: "展开更多" was tapped. With YES
// every card the stack holds is shown and the next ones must be fetched; with NO the stack
// only grew (or a card in it changed height) and the screen sets it again as its header.

namespace tavo {

class VQSearchImportantShowDelegate {
public:
    virtual ~VQSearchImportantShowDelegate() = default;
    virtual void onClickMoreBtn(bool fetchMore) = 0;
};

}  // namespace tavo
