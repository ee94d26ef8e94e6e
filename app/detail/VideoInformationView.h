#pragma once
// Interim form until the video detail area lands: the details page shows the playing video's title and introduction.

#include <memory>

#include "app/playback/PlayListManager.h"
#include "app/services/Video.h"
#include "platform/ui/Label.h"

namespace tavo {

class VideoInformationView : public platform::View {
    TAVO_OBJECT(VideoInformationView, platform::View)
public:
    VideoInformationView() = default;
    explicit VideoInformationView(const platform::Rect& frame) : View(frame) {}

    // 1: the full-screen layout of the short screen, 2: of the tall screen.
    void setType(int type) { type_ = type; }
    int type() const { return type_; }
    void layoutMySelfView() { setNeedsLayout(); }
    void reloadDataWithPlayingVideo() {
        assembleIfNeeded();
        auto video = PlayListManager::sharedInstance()->playingVideo();
        title_->setText(video ? video->v_title().value_or(video->title().value_or("")) : "");
        introduce_->setText(video ? video->introduce().value_or("") : "");
        setNeedsLayout();
    }
    void layoutSubviews() override {
        assembleIfNeeded();
        const double w = bounds().width() - 24;
        title_->setFrame({12, 16, w, 20});
        Size fit = introduce_->sizeThatFits({w, bounds().height() - 48});
        introduce_->setFrame({12, 44, w, std::min(fit.height, bounds().height() - 48)});
    }

protected:
    using Size = platform::Size;
    void assembleSubviews() override {
        setBackgroundColor(platform::Color::hex(0x16171B));
        title_ = platform::make<platform::Label>();
        title_->setFont(platform::Font::boldSystemFont(14));
        title_->setTextColor(platform::Color::hex(0xD8D8E0));
        introduce_ = platform::make<platform::Label>();
        introduce_->setFont(platform::Font::systemFont(12));
        introduce_->setTextColor(platform::Color::hex(0x9D9DA8));
        introduce_->setNumberOfLines(0);
        for (auto& label : {title_, introduce_}) {
            label->setBackgroundColor(platform::Color::clear());
            addSubview(label);
        }
    }

private:
    std::shared_ptr<platform::Label> title_, introduce_;
    int type_ = 0;
};

}  // namespace tavo
