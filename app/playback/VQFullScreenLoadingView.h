#pragma once
// The full-screen overlay over the picture: a loading pane with a moving buffering mark, a
// load-error pane with a retry, a play-error pane naming the video that plays instead, and
// an end pane with a replay (wired by the player); exactly one shows at a time. Its own
// top bar lets the user leave or share while it is up.

#include <cstdint>
#include <memory>

#include "app/playback/VQFullScreenPartView.h"
#include "app/playback/VQFullScreenTopView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tavo {

class VQFullScreenLoadingView : public VQFullScreenPartView {
    TAVO_OBJECT(VQFullScreenLoadingView, VQFullScreenPartView)
public:
    enum Pane : int { kLoading = 0, kLoadError = 1, kPlayError = 2, kEnd = 3 };
    // Failure codes given by the player: none, a skipped item, the video item failed.
    enum Code : std::int32_t { kNoError = -1, kSkipped = 2, kItemFailed = 3 };
    static constexpr const char* kAnimationKey = "animation";

    VQFullScreenLoadingView() = default;
    explicit VQFullScreenLoadingView(const platform::Rect& frame) : VQFullScreenPartView(frame) {}

    // Lies over the whole of `root` again, under a share panel open on it.
    void coverScreen(platform::View& root);
    void showLoadingViewWithType(int type);
    void showPlayErrorView();
    void startAnimation();
    void freshScreen(platform::View* sender);
    std::int32_t errorcode() const { return errorcode_; }
    void setErrorcode(std::int32_t code) { errorcode_ = code; }

    const std::shared_ptr<platform::View>& loadingView() { return assembled(loadingView_); }
    const std::shared_ptr<platform::ImageView>& bufferImageView() { return assembled(bufferImageView_); }
    const std::shared_ptr<platform::Label>& bufferLabel() { return assembled(bufferLabel_); }
    const std::shared_ptr<platform::View>& loadingErrorView() { return assembled(loadingErrorView_); }
    const std::shared_ptr<platform::View>& playErrorView() { return assembled(playErrorView_); }
    const std::shared_ptr<platform::Label>& nextPlayLabel() { return assembled(nextPlayLabel_); }
    const std::shared_ptr<platform::View>& playEndView() { return assembled(playEndView_); }
    const std::shared_ptr<VQFullScreenTopView>& fullScreenTopView() { return assembled(topView_); }
    // The end pane's replay control, which the player wires.
    const std::shared_ptr<platform::Button>& replayButton() { return assembled(replayButton_); }

    void layoutSubviews() override;

protected:
    void assembleSubviews() override;

private:
    std::shared_ptr<platform::View> loadingView_;
    std::shared_ptr<platform::View> bufferTrack_;  // clips the moving mark
    std::shared_ptr<platform::ImageView> bufferImageView_;
    std::shared_ptr<platform::Label> bufferLabel_;
    std::shared_ptr<platform::View> loadingErrorView_;
    std::shared_ptr<platform::View> playErrorView_;
    std::shared_ptr<platform::Label> nextPlayLabel_;
    std::shared_ptr<platform::View> playEndView_;
    std::shared_ptr<platform::Button> replayButton_;
    std::shared_ptr<VQFullScreenTopView> topView_;
    std::int32_t errorcode_ = kNoError;
};

}  // namespace tavo
