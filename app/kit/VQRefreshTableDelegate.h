#pragma once
// What a pulled list answers to its refresh header and footer. Both views pass
// themselves, so a host with both tells them apart by comparing the argument.

namespace platform {
class View;
}

namespace tavo {

class VQRefreshTableDelegate {
public:
    virtual ~VQRefreshTableDelegate() = default;
    // The user let go beyond the view's threshold; the view is loading (state 2) now.
    virtual void vqRefreshTableHeaderDidTriggerRefresh(platform::View& view) {}
    // While true the view neither flips on scrolling nor triggers.
    virtual bool vqRefreshTableHeaderDataSourceIsLoading(platform::View& view) { return false; }
};

}  // namespace tavo
