#pragma once
// Draws a region of its (turned) input at that region's size. The region is in normalised
// coordinates of the turned picture, origin top-left, and may change between any two frames.

#include "platform/gl/Filter.h"

namespace platform {

class CropFilter : public Filter {
public:
    explicit CropFilter(std::shared_ptr<ProcessingContext> context, CropRegion region = {});

    // Clamped to the unit square; an empty region keeps the previous one.
    void setCropRegion(CropRegion region);
    CropRegion cropRegion() const;

protected:
    GLSize sizeForInput(GLSize rotatedInputSize) const override;
    TextureCoordinates textureCoordinatesForInput() const override;
    // Keeping the whole frame it only copies it: then it may be drawn in its source's pass.
    bool drawsOnePlainPass() const override { return cropRegion() == CropRegion{}; }

private:
    mutable std::mutex regionMutex_;
    CropRegion region_;
};

}  // namespace platform
