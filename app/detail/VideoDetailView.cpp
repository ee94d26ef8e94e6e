#include "app/detail/VideoDetailView.h"

#include <algorithm>

#include "app/playback/PlayListManager.h"
#include "app/services/Video.h"

namespace tavo {

using namespace platform;

std::shared_ptr<VideoDetailView> VideoDetailView::sharedVideoDetailView() {
    auto area = make<VideoDetailView>();
    area->setBackgroundColor(Color::rgb255(244, 245, 247));
    area->titleLabel_ = make<Label>();
    area->titleLabel_->setFont(Font::boldSystemFont(15));
    area->titleLabel_->setTextColor(Color::rgb255(51, 51, 51));
    area->titleLabel_->setNumberOfLines(2);
    area->introLabel_ = make<Label>();
    area->introLabel_->setFont(Font::systemFont(13));
    area->introLabel_->setTextColor(Color::rgb255(120, 122, 128));
    area->introLabel_->setNumberOfLines(0);
    return area;
}

void VideoDetailView::assembleSubviews() {
    addSubview(titleLabel_);
    addSubview(introLabel_);
}

void VideoDetailView::layoutSubviewsWithFrame(const Rect& frame) {
    setFrame(frame);
    titleLabel_->setFrame({12, 12, frame.width() - 24, 40});
    reloadDataWithPlayingVideo();
}

void VideoDetailView::addTarget(const void*, Action action, int event) {
    if (event == kLeave || event == kRefresh || event == kRotationLock) actions_[event] = std::move(action);
}

void VideoDetailView::sendEvent(int event, const Value& argument) {
    if (auto it = actions_.find(event); it != actions_.end() && it->second) it->second(argument);
}

void VideoDetailView::reloadDataWithPlayingVideo() {
    auto video = PlayListManager::sharedInstance()->playingVideo();
    titleLabel_->setText(video ? video->title().value_or("") : "");
    introLabel_->setText(video ? video->introduce().value_or("") : "");
    // The introduction starts under the title and is as tall as its text.
    double width = std::max(0.0, bounds().width() - 24);
    double height = std::min(introLabel_->sizeThatFits({width, 10000}).height, std::max(0.0, bounds().height() - 68));
    introLabel_->setFrame({12, 56, width, height});
}

}  // namespace tavo
