#pragma once
// What the location bar asks of the nearby page.

namespace tavo {

class NearByLocationViewDelegate {
public:
    virtual ~NearByLocationViewDelegate() = default;
    // Locate again: the page sends "get_location".
    virtual void startLocation() {}
    virtual void showLoadingFailView() {}
};

}  // namespace tavo
