#pragma once
// One video tile of the grid lists: the picture on a grey half-point frame, the title
// (one or two lines), the series title, the update strip over the picture's bottom, the
// stacked-album decoration and, in edit mode, a delete button over the picture. Style 1
// shows landscape pictures 96 points high, style 2 portrait pictures 126 points high.
// A long press broadcasts kVideoItemViewLongPressBegan once, when it begins.

#include <memory>

#include "app/kit/tiles/IconAndTitleItemView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"

namespace tavo {

class Video;

class VideoItemView : public IconAndTitleItemView, public platform::GestureRecognizerDelegate {
    TAVO_OBJECT(VideoItemView, IconAndTitleItemView)
public:
    static constexpr double kLineHeight = 15;
    static constexpr double kStripHeight = 18;
    static constexpr double kBadgeSide = 32;
    static constexpr int kAlbumBackTag = -100;
    static constexpr int kAlbumBadgeTag = -200;

    VideoItemView() = default;
    static std::shared_ptr<VideoItemView> initWithFrame(const platform::Rect& frame);
    static double pictureHeightForStyle(int style) { return style == 2 ? 126 : 96; }

    void setStyle(int style);
    int style() const { return style_; }
    void setWithVideo(const Video& video);
    void setAlbumImage(const Video& video);
    void setEditing(bool editing);
    bool editing() const { return editing_; }
    void addDeleteTarget(const void* target, platform::Control::Action action);
    void setTag(int tag) override;
    void handleLongPressGestureRecognizer(platform::GestureRecognizer& recognizer);

    const std::shared_ptr<platform::ImageView>& bgView() const { return bgView_; }
    const std::shared_ptr<platform::View>& mask() const { return mask_; }
    const std::shared_ptr<platform::Label>& maskLabel() const { return maskLabel_; }
    const std::shared_ptr<platform::Label>& operaTitleLabel() const { return operaTitleLabel_; }
    const std::shared_ptr<platform::ImageView>& albumBack() const { return albumBack_; }
    const std::shared_ptr<platform::ImageView>& logo() const { return logo_; }
    const std::shared_ptr<platform::Button>& deleteBtn() const { return deleteBtn_; }

protected:
    void buildSubviews() override;

private:
    double pictureHeight() const { return pictureHeightForStyle(style_); }

    // 0 until the first layout, so that the style 1 every tile starts with lays it out.
    int style_ = 0;
    bool editing_ = false;
    // All owned subviews; main thread.
    std::shared_ptr<platform::ImageView> bgView_;                              // the grey frame, lowest
    std::shared_ptr<platform::View> mask_;                                     // the update strip
    std::shared_ptr<platform::Label> maskLabel_;                               // inside the strip
    std::shared_ptr<platform::Label> operaTitleLabel_;                         // the series title
    std::shared_ptr<platform::ImageView> albumBack_;                           // behind the picture, albums only
    std::shared_ptr<platform::ImageView> logo_;                                // the album badge, added on first album
    std::shared_ptr<platform::Button> deleteBtn_;                              // over the picture, edit mode only
    std::shared_ptr<platform::GestureRecognizer> longPressGestureRecognizer_;  // attached to the tile
};

}  // namespace tavo
