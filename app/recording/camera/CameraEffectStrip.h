#pragma once
// The effect strip over the bottom bar and the effect button that opens it: the effect mode
// (0 no strip, 1 the filters, 2 the stickers), what the strip lists and selects, and the
// button's look, which tells where its next press leads. The strip is made on first use.
// Main thread only.

#include <memory>
#include <vector>

#include "app/recording/camera/CamBottomView.h"
#include "app/recording/effects/EffectOptionsView.h"
#include "app/recording/effects/EffectOptionsViewDelegate.h"
#include "platform/graphics/Image.h"

namespace tavo {

class CameraEffectStrip {
public:
    static constexpr int kNone = 0;
    static constexpr int kFilters = 1;
    static constexpr int kStickers = 2;

    // What the strip shows besides its mode.
    struct Selection {
        int captureMode = 0;
        bool clipExists = false;  // the mode buttons stay hidden under a closed strip
        int filterType = 0;
        int stickerIndex = -1;
        int orientation = 1;
    };

    // The screen's view the strip goes on and who hears its choices.
    void attach(const std::shared_ptr<platform::View>& screen, std::weak_ptr<EffectOptionsViewDelegate> delegate);
    void ensureView();
    void setMode(int mode, const Selection& selection, CamBottomView& bottom);
    // Where the effect button leads from `mode`: long clips have filters only; short clips
    // open on the stickers and then toggle between stickers and filters.
    static int nextMode(int mode, int captureMode);
    // The sticker images, loaded from the catalogue the first time they are asked for.
    const std::vector<std::shared_ptr<platform::Image>>& stickerImages();
    // Selects `index` when the strip lists the stickers.
    void selectSticker(int index);

    int mode() const { return mode_; }
    bool isShown() const { return view_ && !view_->isHidden(); }
    const std::shared_ptr<EffectOptionsView>& view() const { return view_; }

private:
    int mode_ = kNone;
    std::weak_ptr<platform::View> screen_;
    std::weak_ptr<EffectOptionsViewDelegate> delegate_;
    std::shared_ptr<EffectOptionsView> view_;  // owned by the view tree
    std::vector<std::shared_ptr<platform::Image>> stickerImages_;
};

}  // namespace tavo
