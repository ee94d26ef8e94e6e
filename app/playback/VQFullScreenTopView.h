#pragma once
// The full-screen player's top bar: back (wired by the player), the playing video's
// scrolling title, download and share. The overlay has its own copy, so the user can leave
// or share over a loading or failed video. Any touch on the bar keeps the bars up.

#include <memory>

#include "app/playback/VQFullScreenPartView.h"
#include "app/playback/VQFullScreenTitleLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace tavo {

class VQFullScreenTopView : public VQFullScreenPartView {
    TAVO_OBJECT(VQFullScreenTopView, VQFullScreenPartView)
public:
    static constexpr double kHeight = 40;

    VQFullScreenTopView() = default;
    explicit VQFullScreenTopView(const platform::Rect& frame) : VQFullScreenPartView(frame) {}

    // Refresh: the title of the playing video (its "v_title", else its "title").
    void viewAppear();
    void downloadView(platform::View* sender);
    void shareViewAction(platform::View* sender);

    const std::shared_ptr<platform::Button>& backButton() { return assembled(backButton_); }
    const std::shared_ptr<VQFullScreenTitleLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Button>& downloadButton() { return assembled(downloadButton_); }
    const std::shared_ptr<platform::Button>& shareButton() { return assembled(shareButton_); }
    // The engine was playing when the cellular download question opened.
    bool isPlaying() const { return isPlaying_; }

    void touchesBegan(const platform::TouchSet& touches, const platform::Event& event) override;
    void layoutSubviews() override;

protected:
    void assembleSubviews() override;

private:
    std::shared_ptr<platform::ImageView> background_;
    std::shared_ptr<platform::Button> backButton_;
    std::shared_ptr<VQFullScreenTitleLabel> titleLabel_;  // made on the first refresh
    std::shared_ptr<platform::Button> downloadButton_;
    std::shared_ptr<platform::Button> shareButton_;
    bool isPlaying_ = false;
};

}  // namespace tavo
