#pragma once
// Interim form until the comments page lands: the third page of the detail area, placed at
// its x, with the composer and keyboard operations the area calls.

#include "app/detail/VideoBaseView.h"

namespace tavo {

class VideoCommentView : public VideoBaseView {
    TAVO_OBJECT(VideoCommentView, VideoBaseView)
public:
    using VideoBaseView::VideoBaseView;
    void layoutMySelfView() override;
    void clickCommentBtn() {}
    void hiddenKeyBoard() {}
};

}  // namespace tavo
