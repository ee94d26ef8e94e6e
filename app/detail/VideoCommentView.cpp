#include "app/detail/VideoCommentView.h"

namespace tavo {

void VideoCommentView::layoutMySelfView() {
    VideoBaseView::layoutMySelfView();
    if (auto parent = superview()) {
        platform::Size size = parent->bounds().size;
        setFrame({2 * size.width, 0, size.width, size.height});
    }
}

}  // namespace tavo
