/*
 * Shows one list at a time, filters or stickers, in a strip above the bottom bar. setMode() does
 * the work: it keeps the mode, dresses the effect button, then hides the strip or fills and opens
 * it. attach() has to come first, with a screen that is still alive when the strip is first
 * opened.
 */
#include "app/recording/camera/CameraEffectStrip.h"

#include "app/recording/camera/VQCaptureModeProtocol.h"
#include "app/recording/effects/VQFilterConfig.h"
#include "platform/foundation/MainThread.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Screen.h"

namespace tavo {

namespace {

constexpr double kEffectStripHeight = 84;
constexpr double kUnderStrip = 80;  // the bottom bar's lowest row stays free

void setButtonImages(platform::Button& button, const char* normal, const char* pressed) {
    button.setImage(platform::imageNamed(normal), platform::ControlStateNormal);
    button.setImage(platform::imageNamed(pressed), platform::ControlStateHighlighted);
}

}  // namespace

void CameraEffectStrip::attach(const std::shared_ptr<platform::View>& screen,
                               std::weak_ptr<EffectOptionsViewDelegate> delegate) {
    screen_ = screen;
    delegate_ = std::move(delegate);
}

void CameraEffectStrip::ensureView() {
    TAVO_ASSERT_MAIN_THREAD();
    auto screen = screen_.lock();
    if (view_ || !screen) return;
    const double height = platform::Screen::bounds().height();
    // On a 568-point screen the strip runs from 568 - 80 - 84 = 404 down to 488.
    view_ = platform::make<EffectOptionsView>(
        platform::Rect{0, height - kUnderStrip - kEffectStripHeight, 320, kEffectStripHeight});
    view_->setDelegate(delegate_);
    view_->setHidden(true);
    screen->addSubview(view_);
}

void CameraEffectStrip::setMode(int mode, const Selection& selection, CamBottomView& bottom) {
    TAVO_ASSERT_MAIN_THREAD();
    mode_ = mode;
    const bool longClip = selection.captureMode == VQCaptureModeProtocol::kLongClip;
    auto& button = *bottom.effectBtn();
    // These cases follow nextMode() and must change with it: open stickers show the filter look
    // because the next press leads to the filters.
    if (mode == kStickers || (mode == kNone && longClip))
        setButtonImages(button, "shooting_btn_filter_normal", "shooting_btn_filter_press");
    else if (longClip)
        setButtonImages(button, "shooting_btn_filter_select", "shooting_btn_filter_select");
    else
        setButtonImages(button, "shooting_btn_stickers_normal", "shooting_btn_stickers_press");
    if (mode == kNone) {
        if (view_) view_->setHidden(true);
        bottom.setCaptureModeButtonHidden(selection.clipExists);
    } else {
        ensureView();
        view_->setHidden(false);
        bottom.setCaptureModeButtonHidden(true);
        const bool stickers = mode == kStickers;
        view_->setImages(stickers ? stickerImages() : VQFilterConfig::iconOfFilters());
        // The images are replaced first, as the index counts in the new list, and the scroll below
        // follows the index. A sticker index of -1 means none is chosen.
        view_->setSelectedIndex(stickers ? selection.stickerIndex : selection.filterType);
        view_->setContentOffsetBySelectedIndex();
    }
    if (view_) view_->setDirection(selection.orientation);
}

// A short clip's button never closes the strip: 0 leads to 2, 2 to 1 and 1 back to 2. A long clip
// goes from 0 to 1 and back.
int CameraEffectStrip::nextMode(int mode, int captureMode) {
    if (captureMode == VQCaptureModeProtocol::kLongClip) return mode == kNone ? kFilters : kNone;
    return mode == kStickers ? kFilters : kStickers;
}

// An empty list is the mark for not loaded, so a catalogue that gave nothing is asked again next
// time.
const std::vector<std::shared_ptr<platform::Image>>& CameraEffectStrip::stickerImages() {
    if (stickerImages_.empty()) stickerImages_ = VQFilterConfig::defaultImageOfPasters();
    return stickerImages_;
}

// With the filters listed the same number would mark a filter, so it is ignored; setMode() selects
// the sticker when they open again.
void CameraEffectStrip::selectSticker(int index) {
    if (mode_ == kStickers && view_) view_->setSelectedIndex(index);
}

}  // namespace tavo
