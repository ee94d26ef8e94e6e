#pragma once
// One card of the user's own topic videos: the thumbnail under a pale veil, a turning
// buffer icon and the text of the video's upload or review state. The whole card is one
// button, whose user info holds the video's store row under "video".

#include <memory>

#include "app/topics/VQTopicLoadingView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace tavo {

class VQTopicLocalVideoItemViewDelegate {
public:
    virtual ~VQTopicLocalVideoItemViewDelegate() = default;
    virtual void clickWithItemButton(platform::Button& button) = 0;
};

class VQTopicLocalVideoItemView : public platform::View {
    TAVO_OBJECT(VQTopicLocalVideoItemView, platform::View)
public:
    static constexpr double kWidth = 290;
    static constexpr double kHeight = 200;
    static constexpr const char* kVideoKey = "video";

    VQTopicLocalVideoItemView() : View(platform::Rect{0, 0, kWidth, kHeight}) {}
    static std::shared_ptr<VQTopicLocalVideoItemView> topicLocalVideoItemView();

    void init();
    void clickWithButton(platform::Button& button);

    const std::shared_ptr<platform::ImageView>& logoImageView() const { return logoImageView_; }
    const std::shared_ptr<VQTopicLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<platform::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<platform::Button>& clickButton() const { return clickButton_; }
    std::shared_ptr<VQTopicLocalVideoItemViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQTopicLocalVideoItemViewDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    std::shared_ptr<platform::ImageView> logoImageView_;  // owned subviews
    std::shared_ptr<VQTopicLoadingView> loadingView_;
    std::shared_ptr<platform::Label> statusLabel_;
    std::shared_ptr<platform::Button> clickButton_;
    std::weak_ptr<VQTopicLocalVideoItemViewDelegate> delegate_;  // not owned: the row
};

}  // namespace tavo
