#pragma once
// The search screen's title bar, 44 points high: the back button, the search field on its
// grey ground with the clear-input button at its end, and the search/cancel button, which
// shows "btn_search" or, while the suggestions are up, "btn_cancel". The controls report to
// the delegate. Main thread only.

#include <memory>

#include "app/discovery/search/VQSearchTitleBarDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace tavo {

class VQSearchTitleBar : public platform::View {
    TAVO_OBJECT(VQSearchTitleBar, platform::View)
public:
    static constexpr double kHeight = 44;

    // A bar of `width` at `y`.
    static std::shared_ptr<VQSearchTitleBar> titleBarWithFrame(double y, double width);

    // The search/cancel button as a search button, or as the button that ends the editing.
    void showSearchImages();
    void showCancelImages();
    // The clear-input button shows exactly while the field holds text.
    void updateClearButton();
    // The controls' taps and the field's edits go to `delegate` while it lives.
    void wireTo(const std::weak_ptr<VQSearchTitleBarDelegate>& delegate);

    const std::shared_ptr<platform::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<platform::TextField>& searchTF() const { return searchTF_; }
    const std::shared_ptr<platform::Button>& clearInputBtn() const { return clearInputBtn_; }
    const std::shared_ptr<platform::Button>& searchCancelBtn() const { return searchCancelBtn_; }

private:
    void build();

    std::shared_ptr<platform::Button> backBtn_;  // subviews, owned by the tree; main thread
    std::shared_ptr<platform::TextField> searchTF_;
    std::shared_ptr<platform::Button> clearInputBtn_;
    std::shared_ptr<platform::Button> searchCancelBtn_;
};

}  // namespace tavo
