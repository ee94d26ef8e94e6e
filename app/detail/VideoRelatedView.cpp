#include "app/detail/VideoRelatedView.h"

namespace tavo {

void VideoRelatedView::layoutMySelfView() {
    VideoBaseView::layoutMySelfView();
    if (auto parent = superview()) setFrame({0, 0, parent->bounds().width(), parent->bounds().height()});
}

}  // namespace tavo
