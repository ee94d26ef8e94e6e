#pragma once
// One video tile of the search results: picture and a two-line title; a tap plays the
// video through the play dispatch, presented from the search screen. The picture lies on a
// still copy of the list placeholder, so one that fades in never shows white through it.

#include <memory>
#include <string>

#include "app/services/Video.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace tavo {

class VQNormalDetailCell : public platform::View {
    TAVO_OBJECT(VQNormalDetailCell, platform::View)
public:
    static constexpr double kWidth = 147;
    static constexpr double kHeight = 130;
    static constexpr double kPictureHeight = 83;
    static constexpr double kTitleFontSize = 12;
    static constexpr const char* kPlaceholder = "pic_list_horizontal";
    // A picture from the network fades in over this long.
    static constexpr double kFadeDuration = 1.3;

    static std::shared_ptr<VQNormalDetailCell> fromInterface();

    void initUI();
    void didClickDetailBtn();
    // The text the title label shows: the title, and a blank second line under a title that
    // fits on one, so that every title starts on the first line.
    static std::string titleText(const std::string& title, double labelWidth);

    const std::shared_ptr<platform::ImageView>& videoIconIV() const { return videoIconIV_; }
    const std::shared_ptr<platform::Label>& titleL() const { return titleL_; }
    const std::shared_ptr<platform::Button>& detailBtn() const { return detailBtn_; }
    const std::shared_ptr<Video>& video() const { return video_; }
    void setVideo(std::shared_ptr<Video> video) { video_ = std::move(video); }
    void setParentVC(std::weak_ptr<platform::ViewController> parent) { parentVC_ = std::move(parent); }

private:
    std::shared_ptr<platform::ImageView> videoIconIV_;  // owned by the tree
    std::shared_ptr<platform::Label> titleL_;
    std::shared_ptr<platform::Button> detailBtn_;
    std::shared_ptr<Video> video_;
    std::weak_ptr<platform::ViewController> parentVC_;  // the search screen
};

}  // namespace tavo
