#pragma once
// Everything the camera's picture wears: the filter chosen on the strip, the one sticker and
// its edit (with the edit bar in place of the bottom bar), the strip itself and the chain that
// carries them from the camera to the preview and the writer. It acts on what the screen is
// at that moment (its camera, its clip, how the phone is held), which the screen passes in.
// Main thread only.

#include <functional>
#include <memory>

#include "app/recording/camera/CamBottomView.h"
#include "app/recording/camera/CameraEditBar.h"
#include "app/recording/camera/CameraEffectChain.h"
#include "app/recording/camera/CameraEffectStrip.h"
#include "app/recording/camera/CameraSticker.h"
#include "app/recording/effects/EffectOptionsView.h"
#include "app/recording/effects/EffectOptionsViewDelegate.h"
#include "app/recording/effects/QuorStickerViewDelegate.h"

namespace tavo {

class CameraEffects {
public:
    // The screen as the effects see it when they act.
    struct Context {
        VexoVideoCamera* camera = nullptr;  // none while the camera is not installed
        std::shared_ptr<VexoView> preview;
        std::shared_ptr<VQMovieWriter> writer;
        int captureMode = 0;
        int orientation = 1;
        double zoom = 1.0;
        bool clipExists = false;
        bool beingRecorded = false;
    };

    // Where the effects show and who hears them.
    struct Host {
        std::shared_ptr<platform::View> screen;        // the strip and the edit bar go here
        std::shared_ptr<platform::View> stickerLayer;  // the sticker goes here, below `above`
        std::shared_ptr<platform::View> above;
        std::weak_ptr<EffectOptionsViewDelegate> stripDelegate;
        std::weak_ptr<QuorStickerViewDelegate> stickerDelegate;
        std::function<void(bool editing)> editingChanged;
        std::function<void()> cancelEdit;
        std::function<void()> saveEdit;
    };

    void attach(Host host);

    // Builds the chain anew for the camera in `context`: the filter, the sticker burned in when
    // `needsPaster` and one is chosen, and the crop of the capture mode.
    void buildChain(bool needsPaster, const Context& context);
    void setMode(int mode, const Context& context, CamBottomView& bottom);
    // A choice on the strip: another filter rebuilds the chain; a sticker opens its edit,
    // except while frames are written, when the strip keeps the sticker there is.
    void select(EffectOptionsView& strip, int index, const Context& context);

    // No sticker and no filter, with the chain built anew for that.
    void clear(const Context& context);
    void changeSticker(int index);
    void removeSticker();
    void setEditing(bool editing, int orientation);
    void cancelEdit(int orientation);
    void saveEdit(int orientation);

    // The analytics event a finished clip reports for the effects it used; none when none.
    const char* usageEvent(int captureMode) const;

    int filterType() const { return filterType_; }
    void setFilterType(int filterType) { filterType_ = filterType; }
    bool editing() const { return editing_; }
    CameraSticker& sticker() { return sticker_; }
    const CameraSticker& sticker() const { return sticker_; }
    CameraEffectStrip& strip() { return strip_; }
    const CameraEffectStrip& strip() const { return strip_; }
    CameraEffectChain& chain() { return chain_; }
    const CameraEffectChain& chain() const { return chain_; }
    const CameraEditBar& editBar() const { return editBar_; }

private:
    Host host_;
    int filterType_ = 0;
    CameraSticker sticker_;
    bool editing_ = false;
    CameraEditBar editBar_;
    CameraEffectStrip strip_;
    CameraEffectChain chain_;
};

}  // namespace tavo
