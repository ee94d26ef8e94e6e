#pragma once
// Interim form until the related page lands: the first page of the detail area, placed at
// its x, as tall as the content view, with nothing to scroll.

#include "app/detail/VideoBaseView.h"

namespace tavo {

class VideoRelatedView : public VideoBaseView {
    TAVO_OBJECT(VideoRelatedView, VideoBaseView)
public:
    using VideoBaseView::VideoBaseView;
    void layoutMySelfView() override;
    // No rows to scroll yet: counts the asks, which the full-screen panel makes.
    void tableViewScrollToPlayingIndex() { ++scrolls_; }
    int scrollCount() const { return scrolls_; }

private:
    int scrolls_ = 0;
};

}  // namespace tavo
