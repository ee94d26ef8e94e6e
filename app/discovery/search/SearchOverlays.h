#pragma once
// The three views of the search screen that lie over the results: the search guide (until
// the first search, and again after going back from the results), the tag panel as the
// no-results panel with the hot words, and the status overlay for the loading and
// no-network states. The guide reports to the screen, the panel's hot words and the
// overlay's taps go to the screen's actions. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "app/discovery/search/SearchGuideDelegates.h"
#include "app/discovery/search/VQSearchGuideView.h"
#include "app/discovery/tags/VQAllTagsControlView.h"
#include "app/kit/VQStatusView.h"
#include "platform/ui/View.h"

namespace tavo {

class SearchOverlays {
public:
    // `root` is the screen's view, `top` the height of the status bar above the title bar.
    SearchOverlays(std::shared_ptr<platform::View> root, double top) : root_(std::move(root)), top_(top) {}

    // The no-results panel, made once, hidden until a search finds nothing; a tapped hot
    // word goes to `onHotWord` while `target` lives.
    void initMyTagV(std::weak_ptr<void> target, std::function<void(const std::string&)> onHotWord);
    // The overlay, made once, under the title bar; a tap runs `onTouch`.
    void initStausView(std::function<void()> onTouch);
    // A new guide in place of any earlier one, the overlay loading in front of it.
    void initGuideView(std::weak_ptr<SearchGuideViewDelegate> delegate);
    // The overlay from `y` down, in front.
    void placeOverlay(double y);
    // The guide's data arrived (the loading goes) or failed (the no-network view shows).
    void reportDataResult(bool ok);
    // The no-results panel in front, with its hot words.
    void showNoResults();
    // The guide back in front with the latest history, the loading gone.
    void showGuideAgain();
    // The loading settled: the overlay's spinner goes, and when both parts of the search
    // failed the no-network view shows from `y` down.
    void settleLoading(bool bothFailed, double y);
    // The screen goes: the overlay's tap and the guide's delegates are dropped.
    void dismiss();

    const std::shared_ptr<VQAllTagsControlView>& allTagsV() const { return allTagsV_; }
    const std::shared_ptr<VQStatusView>& statusView() const { return statusView_; }
    const std::shared_ptr<VQSearchGuideView>& searchGuideV() const { return searchGuideV_; }

private:
    std::shared_ptr<platform::View> root_;  // the screen's view; main thread
    double top_;
    std::shared_ptr<VQAllTagsControlView> allTagsV_;
    std::shared_ptr<VQStatusView> statusView_;
    std::shared_ptr<VQSearchGuideView> searchGuideV_;
};

}  // namespace tavo
