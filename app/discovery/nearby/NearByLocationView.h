#pragma once
// The bar at the bottom of the nearby page: "当前位置:", the region label, and a button
// that locates again. The button spins while a request runs (1.5 s a turn) and takes no
// touches then; a tap waits 2 s before it asks the page, so the spin is seen. The region
// is shown as plain text, whatever characters it holds.

#include <memory>
#include <string>

#include "app/discovery/nearby/NearByLocationViewDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace tavo {

class NearByLocationView : public platform::View {
    TAVO_OBJECT(NearByLocationView, platform::View)
public:
    static constexpr double kHeight = 35;
    static constexpr double kTurnSeconds = 1.5;
    static constexpr double kLocateDelay = 2.0;
    static constexpr const char* kSpinKey = "keyFrameAnimation";

    NearByLocationView() = default;
    static std::shared_ptr<NearByLocationView> initWithFrame(const platform::Rect& frame);

    void setLocatedLabelText(const std::string& text);
    void locateStartAndStartAnimation();
    void locateCompleteAndStopAnimation();
    void didClickRefreshLocationButton();
    void startLocateAfterDelay();
    // Kept for callers to come; nothing in the app calls it yet.
    void viewAppear() {}

    std::shared_ptr<NearByLocationViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<NearByLocationViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::Label>& locatedLabel() const { return locatedLabel_; }
    const std::shared_ptr<platform::Button>& locateButton() const { return locateButton_; }
    bool spinning() const { return spinning_; }

private:
    void build();

    std::shared_ptr<platform::Label> titleLabel_;         // owned subview: "当前位置:"
    std::shared_ptr<platform::Label> locatedLabel_;       // owned subview
    std::shared_ptr<platform::Button> locateButton_;      // owned subview
    std::weak_ptr<NearByLocationViewDelegate> delegate_;  // the page
    std::shared_ptr<platform::Timer> locateTimer_;        // the delayed locate; main thread
    bool spinning_ = false;
};

}  // namespace tavo
