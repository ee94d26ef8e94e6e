#pragma once
// The end of a chain that shows its frames on screen: reads each frame back and hands it to
// a preview view's inlet. It takes its rotation only from its owner (setDisplayRotation) and
// ignores the one the chain passes, so a portrait-only screen can turn the picture for
// display while the frames the writer records stay as they are.

#include "platform/gl/Filter.h"
#include "platform/ui/PreviewView.h"

namespace platform {

class PreviewTarget : public Filter {
public:
    PreviewTarget(std::shared_ptr<ProcessingContext> context, std::shared_ptr<PreviewView::FrameInlet> inlet);

    // Any thread; holds from the next frame on.
    void setDisplayRotation(ImageRotation rotation);
    void setInputRotation(ImageRotation rotation, int textureIndex) override {}

protected:
    void frameDrawn(const std::shared_ptr<Framebuffer>& output, FrameTime time) override;
    bool mayReadInputInPlace() const override { return true; }

private:
    std::shared_ptr<PreviewView::FrameInlet> inlet_;
};

}  // namespace platform
