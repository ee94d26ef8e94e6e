#pragma once
// What the search screen's title bar reports: its back, clear-input and search/cancel
// buttons tapped, and the field's text changed.

namespace tavo {

class VQSearchTitleBarDelegate {
public:
    virtual ~VQSearchTitleBarDelegate() = default;
    virtual void didClickBackBtn() = 0;
    virtual void textChanged() = 0;
    virtual void didClearInput() = 0;
    virtual void didClickSearchCancelBtn() = 0;
};

}  // namespace tavo
