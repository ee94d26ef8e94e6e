#pragma once
// Interim form until the topic video comment overlay lands: a sheet over the screen that pauses the player and closes from its button.

#include <memory>

#include "app/playback/VideoPlayer.h"
#include "app/services/Video.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace tavo {

class VQTopicCommentViewDelegate {
public:
    virtual ~VQTopicCommentViewDelegate() = default;
    virtual void disappear() = 0;
};

class VQTopicCommentView : public platform::View {
    TAVO_OBJECT(VQTopicCommentView, platform::View)
public:
    VQTopicCommentView() = default;

    const std::shared_ptr<Video>& video() const { return video_; }
    void setVideo(std::shared_ptr<Video> video) { video_ = std::move(video); }
    std::shared_ptr<VQTopicCommentViewDelegate> commentDelegate() const { return commentDelegate_.lock(); }
    void setCommentDelegate(std::weak_ptr<VQTopicCommentViewDelegate> delegate) { commentDelegate_ = std::move(delegate); }

    void viewWillAppear() {
        if (auto host = superview()) setFrame(host->bounds());
        if (!sheet_) {
            sheet_ = platform::make<platform::View>(platform::Rect{0, bounds().height() - 300, bounds().width(), 300});
            sheet_->setBackgroundColor(platform::Color::whiteColor());
            addSubview(sheet_);
            auto title = platform::make<platform::Label>(platform::Rect{12, 0, 240, 44});
            title->setFont(platform::Font::boldSystemFont(15));
            title->setTextColor(platform::Color::rgb255(92, 92, 92));
            title->setText("评论 " + (video_ ? video_->comment().value_or("0") : std::string("0")));
            sheet_->addSubview(title);
            auto close = platform::make<platform::Button>(platform::Rect{bounds().width() - 64, 0, 64, 44});
            close->setTitle("关闭");
            close->setTitleColor(platform::Color::rgb255(92, 92, 92));
            close->addTarget(this, [this](platform::Control&) { dismiss(); }, platform::ControlEventTouchUpInside);
            sheet_->addSubview(close);
        }
        VideoPlayer::sharedInstance()->pause();
    }

private:
    void dismiss() {
        VideoPlayer::sharedInstance()->play();
        if (auto delegate = commentDelegate()) delegate->disappear();
    }

    std::shared_ptr<Video> video_;
    std::weak_ptr<VQTopicCommentViewDelegate> commentDelegate_;  // not owned
    std::shared_ptr<platform::View> sheet_;                      // owned by the view
};

}  // namespace tavo
