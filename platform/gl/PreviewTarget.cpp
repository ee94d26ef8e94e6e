/*
 * Passes every drawn frame's pixels and size to the preview's inlet.
 */
#include "platform/gl/PreviewTarget.h"

namespace platform {

PreviewTarget::PreviewTarget(std::shared_ptr<ProcessingContext> context, std::shared_ptr<PreviewView::FrameInlet> inlet)
    : Filter(std::move(context), kPassthroughFragmentShader), inlet_(std::move(inlet)) {}

void PreviewTarget::setDisplayRotation(ImageRotation rotation) {
    // The qualified call is needed: this class's own `setInputRotation` does nothing. The queue
    // keeps the change from landing in the middle of a frame.
    context_->sync([&] { Filter::setInputRotation(rotation, 0); });
}

void PreviewTarget::frameDrawn(const std::shared_ptr<Framebuffer>& output, FrameTime) {
    inlet_->displayFrame(output->readRGBA(), output->size().width, output->size().height);
}

}  // namespace platform
