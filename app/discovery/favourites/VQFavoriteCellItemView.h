#pragma once
// One favourite tile, half the screen wide: the video's picture as a button that plays it,
// the title under it (two lines when one does not hold it), and in edit mode a dark mask
// with the delete button over the picture. The tile keeps the video it shows.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace tavo {

class Video;

class VQFavoriteCellItemView : public platform::View {
    TAVO_OBJECT(VQFavoriteCellItemView, platform::View)
public:
    static constexpr double kDefaultHeight = 134;
    // Tags the list tells the two buttons apart by.
    static constexpr int kPlayTag = 4;
    static constexpr int kDeleteTag = 1;
    static constexpr double kOneLineTitleHeight = 14.5;
    static constexpr double kTwoLineTitleHeight = 29;

    VQFavoriteCellItemView() = default;
    static std::shared_ptr<VQFavoriteCellItemView> sharedFavoriteCellItemView();
    static double getDefaultHeight() { return kDefaultHeight; }
    // Kept for callers to come; nothing in the app calls it yet.
    void resetItemView() {}

    const std::shared_ptr<platform::Button>& vPlayBtn() const { return vPlayBtn_; }
    const std::shared_ptr<platform::Button>& vDeleteBtn() const { return vDeleteBtn_; }
    const std::shared_ptr<platform::Label>& vTitleLabel() const { return vTitleLabel_; }
    const std::shared_ptr<platform::View>& vMaskView() const { return vMaskView_; }
    const std::shared_ptr<Video>& video() const { return video_; }
    void setVideo(std::shared_ptr<Video> video) { video_ = std::move(video); }

private:
    void build();

    std::shared_ptr<platform::Button> vPlayBtn_;    // owned subview
    std::shared_ptr<platform::Button> vDeleteBtn_;  // owned subview, over the picture
    std::shared_ptr<platform::Label> vTitleLabel_;  // owned subview
    std::shared_ptr<platform::View> vMaskView_;     // owned subview, between picture and delete button
    std::shared_ptr<Video> video_;                  // the video shown
};

}  // namespace tavo
