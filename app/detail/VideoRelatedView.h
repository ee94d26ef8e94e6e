#pragma once
// Interim form until the video detail area lands: the related list names the play list's videos, the playing one marked.

#include <memory>
#include <string>

#include "app/playback/PlayListManager.h"
#include "app/services/Video.h"
#include "platform/ui/Label.h"

namespace tavo {

class VideoRelatedView : public platform::View {
    TAVO_OBJECT(VideoRelatedView, platform::View)
public:
    VideoRelatedView() = default;
    explicit VideoRelatedView(const platform::Rect& frame) : View(frame) {}

    void layoutMySelfView() { setNeedsLayout(); }
    void reloadDataWithPlayingVideo() {
        assembleIfNeeded();
        auto list = PlayListManager::sharedInstance();
        std::string lines;
        int index = 0;
        for (const auto& video : list->playList()) {
            lines += (index++ == list->playingItemIndex() ? "▶ " : "   ");
            lines += video->title().value_or("") + "\n";
        }
        if (lines.empty()) lines = "暂无内容";
        list_->setText(lines);
        setNeedsLayout();
    }
    void tableViewScrollToPlayingIndex() { ++scrolls_; }
    int scrollCount() const { return scrolls_; }  // how often the playing item was scrolled to
    void layoutSubviews() override {
        assembleIfNeeded();
        const double w = bounds().width() - 24;
        list_->setFrame({12, 12, w, std::min(list_->sizeThatFits({w, 0}).height, bounds().height() - 24)});
    }

protected:
    void assembleSubviews() override {
        setBackgroundColor(platform::Color::hex(0x16171B));
        list_ = platform::make<platform::Label>();
        list_->setFont(platform::Font::systemFont(13));
        list_->setTextColor(platform::Color::hex(0xD8D8E0));
        list_->setNumberOfLines(0);
        list_->setBackgroundColor(platform::Color::clear());
        addSubview(list_);
    }

private:
    std::shared_ptr<platform::Label> list_;
    int scrolls_ = 0;
};

}  // namespace tavo
