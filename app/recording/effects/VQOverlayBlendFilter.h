#pragma once
// The sticker blend: the sticker picture (input 1, premultiplied) laid over the camera frame
// (input 0) on the recording canvas. Where the sticker's alpha is above 0.1 each channel
// becomes sticker + (1 − sticker alpha) × frame; fainter texels, the fringe of a cut-out
// picture, leave the frame as it is.

#include "app/recording/effects/VQTwoInputFilter.h"

namespace tavo {

class VQOverlayBlendFilter : public VQTwoInputFilter {
public:
    static constexpr float kAlphaThreshold = 0.1f;

    explicit VQOverlayBlendFilter(std::shared_ptr<platform::ProcessingContext> context);
};

}  // namespace tavo
