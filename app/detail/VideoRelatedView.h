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
    void tableViewScrollToPlayingIndex() {}  // no rows to scroll yet
};

}  // namespace tavo
