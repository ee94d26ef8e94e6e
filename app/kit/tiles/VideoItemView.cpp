/*
 * Builds, lays out and fills one video tile on top of the picture, title and control of its base.
 * buildSubviews creates the views once and applies style 1; setStyle then moves them and swaps the
 * placeholder. setWithVideo depends on that style for the picture it loads and for the text
 * positions, so the style has to be set first. It sets the visibility of the optional parts each
 * time, which lets a tile be reused for another video.
 */
#include "app/kit/tiles/VideoItemView.h"

#include "app/kit/ControlsUtil.h"
#include "app/kit/tiles/VideoTileKeys.h"
#include "app/services/Video.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/LongPressGestureRecognizer.h"

namespace tavo {

using namespace platform;

namespace {

// An absent text reads as empty. The static string lets a reference be returned in that case too.
const std::string& textOf(const MaybeText& text) {
    static const std::string empty;
    return text ? *text : empty;
}

}  // namespace

std::shared_ptr<VideoItemView> VideoItemView::initWithFrame(const Rect& frame) {
    return makeWithFrame<VideoItemView>(frame);
}

void VideoItemView::buildSubviews() {
    // Comes first: the code below uses the base's picture and title, and views added later lie
    // above its control.
    IconAndTitleItemView::buildSubviews();
    albumBack_ = make<ImageView>();
    addSubview(albumBack_);
    // Not added to the tile here; setAlbumImage inserts it when an album needs it.
    logo_ = make<ImageView>();
    bgView_ = make<ImageView>();
    bgView_->setBackgroundColor(Color::white(229 / 255.0));
    // Index 0 puts the grey frame beneath the picture.
    insertSubview(bgView_, 0);

    deleteBtn_ = ControlsUtil::buttonWithFrame({0, 0, 147, 96}, imageNamed(tiles::kDeleteNormal),
                                               imageNamed(tiles::kDeletePressed), nullptr, nullptr);
    deleteBtn_->setBackgroundColor(Color::black().withAlpha(0.4));
    deleteBtn_->setExclusiveTouch(true);
    deleteBtn_->setHidden(true);
    addSubview(deleteBtn_);

    // Provisional sizes for the strip and its label: setStyle(1) below replaces them with ones
    // taken from the tile's bounds.
    double pictureWidth = icon()->frame().width();
    mask_ = make<View>(Rect{0, icon()->frame().height() - kStripHeight, pictureWidth, kStripHeight});
    mask_->setBackgroundColor(Color::black().withAlpha(0.4));
    mask_->setHidden(true);
    addSubview(mask_);
    maskLabel_ = ControlsUtil::labelWithFrame({5, 0, pictureWidth - 10, kStripHeight}, "", Color::whiteColor(),
                                              Font::boldSystemFont(11), Color::clear());
    mask_->addSubview(maskLabel_);

    titleLabel()->setTextColor(Color::white(92 / 255.0));
    titleLabel()->setFont(Font::boldSystemFont(12));
    operaTitleLabel_ = make<Label>(Rect{0, 0, 0, kLineHeight});
    operaTitleLabel_->setFont(Font::boldSystemFont(12));
    operaTitleLabel_->setTextColor(Color::white(189 / 255.0));
    operaTitleLabel_->setBackgroundColor(Color::clear());
    operaTitleLabel_->setHidden(true);
    addSubview(operaTitleLabel_);

    // Needs the views above to exist, as it sets their frames. It is not skipped as a repeat
    // because style_ is still 0.
    setStyle(1);

    // The tile owns the recognizer, so its handler holds the tile weakly to avoid a cycle.
    std::weak_ptr<VideoItemView> weak = weakFromThis<VideoItemView>();
    longPressGestureRecognizer_ = make<LongPressGestureRecognizer>([weak](GestureRecognizer& recognizer) {
        if (auto tile = weak.lock()) tile->handleLongPressGestureRecognizer(recognizer);
    });
    longPressGestureRecognizer_->setDelegate(weak);
    addGestureRecognizer(longPressGestureRecognizer_);
}

void VideoItemView::setStyle(int style) {
    if (style == style_) return;
    // Stored before pictureHeight() is called, which reads it.
    style_ = style;
    double width = bounds().width();
    double picture = pictureHeight();
    bgView_->setFrame({0, 0, width, picture});
    // Inset by half a point so the grey frame shows as a hairline border.
    Rect inner{0.5, 0.5, width - 1, picture - 1};
    icon()->setFrame(inner);
    control()->setFrame(inner);
    titleLabel()->setFrame({0, picture + 7, width, 30});
    // The strip covers the picture's last 18 points: y is 78 in style 1 and 108 in style 2.
    mask_->setFrame({0, picture - kStripHeight, width, kStripHeight});
    maskLabel_->setFrame({5, 0, width - 10, kStripHeight});
    if (style == 2)
        setPlaceholderImage(imageNamed(tiles::kPortraitPlaceholder));
    else if (style == 1)
        setPlaceholderImage(imageNamed(tiles::kLandscapePlaceholder));
    // Replaces the picture shown so far with the placeholder; the video's own picture returns only
    // with the next setWithVideo.
    icon()->setImage(placeholderImage());
}

void VideoItemView::setWithVideo(const Video& video) {
    const std::string& operaTitle = textOf(video.opera_title());
    const std::string& title = textOf(video.title());
    // A series title takes the second text line, so the title is then held to one line. Without
    // it, a title wider than the label gets two.
    bool series = !operaTitle.empty();
    operaTitleLabel_->setHidden(!series);
    int lines = 1;
    if (!series) {
        const double width = titleLabel()->frame().width();
        lines = TextLayout::oneLineWidth(title, titleLabel()->font(), width) <= width ? 1 : 2;
    }
    // In style 1 the title starts at 96 + 7 = 103 and is 15 or 30 points high. A series title
    // follows a one-line title at 118.
    Rect titleFrame{0, pictureHeight() + 7, titleLabel()->frame().width(), lines * kLineHeight};
    titleLabel()->setFrame(titleFrame);
    titleLabel()->setNumberOfLines(lines);
    titleLabel()->setText(title);
    if (series) {
        operaTitleLabel_->setFrame({0, titleFrame.maxY(), titleFrame.width(), kLineHeight});
        operaTitleLabel_->setText(operaTitle);
    }

    setImageWithURL(textOf(style_ == 2 ? video.img() : video.mimg()));
    setAlbumImage(video);

    const std::string& update = textOf(video.update_info());
    mask_->setHidden(update.empty());
    maskLabel_->setText(update);
}

void VideoItemView::setAlbumImage(const Video& video) {
    // Undoes the decoration an earlier album may have left on a reused tile.
    if (!Video::isAblumType(video)) {
        albumBack_->setHidden(true);
        logo_->setHidden(true);
        bgView_->setHidden(false);
        return;
    }
    Rect picture = icon()->frame();
    albumBack_->setImage(imageNamed(style_ == 2 ? tiles::kAlbumBackPortrait : tiles::kAlbumBack));
    // Negative tags stay clear of the tile tags, which count up from 1 and which the row looks up
    // by tag.
    albumBack_->setTag(kAlbumBackTag);
    // Three points larger than the picture, so its edge shows at the right and bottom. For a tile
    // 147 wide in style 1 the picture is 146 by 95 and this is 149 by 98.
    albumBack_->setFrame({picture.x(), picture.y(), picture.width() + 3, picture.height() + 3});
    sendSubviewToBack(albumBack_.get());
    logo_->setImage(imageNamed(tiles::kAlbumBadge));
    logo_->setTag(kAlbumBadgeTag);
    // Top right corner of the picture: for a picture 146 wide at x = 0.5, the badge starts at
    // 114.5.
    logo_->setFrame({picture.x() + picture.width() - kBadgeSide, picture.y(), kBadgeSide, kBadgeSide});
    // Directly above the picture, and so still below the control that takes the taps.
    insertSubviewAbove(logo_, icon().get());
    albumBack_->setHidden(false);
    logo_->setHidden(false);
    // The album back was sent beneath the grey frame, which would cover it if left visible.
    bgView_->setHidden(true);
}

void VideoItemView::setEditing(bool editing) {
    editing_ = editing;
    // While shown, the button lies above the control, so touches on it delete instead of
    // selecting.
    deleteBtn_->setHidden(!editing);
}

void VideoItemView::addDeleteTarget(const void* target, Control::Action action) {
    deleteBtn_->addTarget(target, std::move(action), ControlEventTouchUpInside);
}

void VideoItemView::setTag(int tag) {
    IconAndTitleItemView::setTag(tag);
    // Null until buildSubviews has made it. The row's delete handler reads the tile's index from
    // this tag.
    if (deleteBtn_) deleteBtn_->setTag(tag);
}

void VideoItemView::handleLongPressGestureRecognizer(GestureRecognizer& recognizer) {
    // The recognizer also reports later states of the same press, which must not post again.
    if (recognizer.state() == GestureState::Began)
        NotificationCenter::defaultCenter().post(tiles::kVideoItemViewLongPressBegan);
}

}  // namespace tavo
