/*
 * Holds the chosen filter and sticker and keeps the strip, the chain and the edit bar in line with
 * them. A filter choice rebuilds the chain at once. A sticker choice opens an edit on the screen,
 * which cancelEdit() or saveEdit() closes, and the sticker enters the frames only when
 * buildChain() is asked for it. attach() has to come first, as the views of host_ are used
 * unchecked.
 */
#include "app/recording/camera/CameraEffects.h"

#include "app/recording/VexoVideoCamera.h"
#include "app/recording/camera/VQCaptureModeProtocol.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/Screen.h"

namespace tavo {

void CameraEffects::attach(Host host) {
    host_ = std::move(host);
    strip_.attach(host_.screen, host_.stripDelegate);
}

void CameraEffects::buildChain(bool needsPaster, const Context& context) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!context.camera) return;
    auto& camera = *context.camera;
    const bool burnSticker = needsPaster && sticker_.index() >= 0;
    // May be null even when a sticker is chosen; the chain then leaves the blend out.
    auto picture =
        burnSticker ? sticker_.picture(strip_.stickerImages(), context.orientation, camera.context()) : nullptr;
    chain_.build(camera, context.preview, context.writer,
                 {filterType_, burnSticker, std::move(picture),
                  CameraEffectChain::cropRegion(context.captureMode, platform::Screen::bounds().height(),
                                                context.orientation, context.zoom)});
}

void CameraEffects::setMode(int mode, const Context& context, CamBottomView& bottom) {
    TAVO_ASSERT_MAIN_THREAD();
    strip_.setMode(mode, {context.captureMode, context.clipExists, filterType_, sticker_.index(), context.orientation},
                   bottom);
}

void CameraEffects::select(EffectOptionsView& strip, int index, const Context& context) {
    TAVO_ASSERT_MAIN_THREAD();
    if (strip_.mode() != CameraEffectStrip::kStickers) {
        if (index == filterType_) return;
        filterType_ = index;
        strip.setSelectedIndex(index);
        buildChain(false, context);
        return;
    }
    if (context.beingRecorded) {
        // The touch may have marked another sticker; a sticker cannot change while the clip
        // records, so the mark goes back.
        strip.setSelectedIndex(sticker_.index());
        return;
    }
    // The edit begins before the sticker changes, so that beginEditing() meets the earlier one,
    // which cancelEdit() brings back.
    setEditing(true, context.orientation);
    changeSticker(index);
    strip.setSelectedIndex(sticker_.index());
}

void CameraEffects::clear(const Context& context) {
    removeSticker();
    filterType_ = 0;
    buildChain(false, context);
}

void CameraEffects::changeSticker(int index) {
    TAVO_ASSERT_MAIN_THREAD();
    if (index == sticker_.index()) return;
    sticker_.show(index, strip_.stickerImages(), *host_.stickerLayer, host_.above.get(), host_.stickerDelegate);
}

void CameraEffects::removeSticker() {
    TAVO_ASSERT_MAIN_THREAD();
    sticker_.remove();
    strip_.selectSticker(-1);
}

void CameraEffects::setEditing(bool editing, int orientation) {
    TAVO_ASSERT_MAIN_THREAD();
    // Trying a second sticker within one edit stops here, so beginEditing() is not run again and a
    // cancel still returns to the sticker from before the edit.
    if (editing == editing_) return;
    editing_ = editing;
    if (host_.editingChanged) host_.editingChanged(editing);
    if (const auto& strip = strip_.view()) strip->bar()->setHidden(editing);
    if (!editing) return editBar_.remove();
    sticker_.beginEditing();
    editBar_.show(*host_.screen, strip_.view().get(), orientation, host_.cancelEdit, host_.saveEdit);
}

void CameraEffects::cancelEdit(int orientation) {
    TAVO_ASSERT_MAIN_THREAD();
    // The sticker is put back first, as the strip's mark below is read from it.
    sticker_.cancelEdit(strip_.stickerImages(), *host_.stickerLayer, host_.above.get(), host_.stickerDelegate);
    setEditing(false, orientation);
    strip_.selectSticker(sticker_.index());
}

void CameraEffects::saveEdit(int orientation) {
    TAVO_ASSERT_MAIN_THREAD();
    sticker_.save();
    setEditing(false, orientation);
    strip_.selectSticker(sticker_.index());
}

// The flags cover the time since forgetUsage(). A short clip with a filter but no sticker reports
// nothing, and a long clip reports only its filter.
const char* CameraEffects::usageEvent(int captureMode) const {
    if (captureMode == VQCaptureModeProtocol::kLongClip) return chain_.filterUsed() ? "camActiveFilter" : nullptr;
    if (!chain_.stickerUsed()) return nullptr;
    return chain_.filterUsed() ? "camActiveFilterAndSticker" : "camActiveSticker";
}

}  // namespace tavo
