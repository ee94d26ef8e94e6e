#pragma once
// The overlay compositing operator on premultiplied colours: input 0 is the destination (the
// frame), input 1 the source laid over it. Per colour channel, with D, S the channel and Da, Sa
// the alphas: 2·S·D + S·(1 − Da) + D·(1 − Sa) where 2·D ≤ Da, else
// Sa·Da − 2·(Da − D)·(Sa − S) + S·(1 − Da) + D·(1 − Sa). The result is opaque.

#include "platform/gl/TwoInputFilter.h"

namespace platform {

class OverlayBlendFilter : public TwoInputFilter {
public:
    explicit OverlayBlendFilter(std::shared_ptr<ProcessingContext> context);
};

}  // namespace platform
