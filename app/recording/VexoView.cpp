/*
 * Passes the chain's frames on to a drawing stage and keeps, beside it, the corners the picture
 * takes in the view. Framebuffers, sizes and ready signals go through to display_, which was made
 * with the inlet of PreviewView. Input size, rotation, bounds and fill mode meet in
 * updateGeometry, which runs again when one of them is set anew. Both the main thread and the
 * processing queue reach that state, so geometryMutex_ guards it, apart from the rotation, which
 * is atomic.
 */
#include "app/recording/VexoView.h"

#include <algorithm>

#include "platform/gl/Filter.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Screen.h"

namespace tavo {

using platform::ImageRotation;
using platform::PreviewFillMode;

VexoView::VexoView() : VexoView(platform::Rect{}) {}

VexoView::VexoView(const platform::Rect& frame) : PreviewView(frame), boundsSize_(bounds().size) {
    PreviewView::setFillMode(PreviewFillMode::Fit);
    if (auto context = platform::ProcessingContext::shared()) {
        // display_ stays null when there is no context or the target cannot be made, so each later
        // use tests it first.
        if (auto made = platform::Filter::make<platform::PreviewTarget>(context, frameInlet()))
            display_ = std::move(*made);
    }
}

// The inlet shows frames only in a view it can reach, which it can once the view is shared.
void VexoView::didMoveToSuperview() {
    PreviewView::didMoveToSuperview();
    (void)frameInlet();  // links the inlet to this view
}

void VexoView::setInputRotation(ImageRotation rotation) {
    inputRotation_ = rotation;
    if (display_) display_->setDisplayRotation(rotation);
    updateGeometry();
}

void VexoView::setFillMode(PreviewFillMode mode) {
    PreviewView::setFillMode(mode);
    {
        // The mode is copied under the lock because updateGeometry may also run on the processing
        // queue. The block ends before the call below, since updateGeometry takes the same
        // non-recursive mutex and would deadlock.
        std::lock_guard lock(geometryMutex_);
        geometryFillMode_ = mode;
    }
    updateGeometry();
}

void VexoView::setBackgroundColorRed(float red, float green, float blue, float alpha) {
    setBackgroundColor(platform::Color{red, green, blue, alpha});
}

platform::Size VexoView::sizeInPixels() const {
    auto size = bounds().size;
    return {size.width * platform::Screen::scale(), size.height * platform::Screen::scale()};
}

platform::GLSize VexoView::inputImageSize() const {
    std::lock_guard lock(geometryMutex_);
    return inputSize_.empty() ? platform::GLSize{} : platform::rotatedSize(inputSize_, inputRotation_);
}

VexoView::ImageVertices VexoView::imageVertices() const {
    std::lock_guard lock(geometryMutex_);
    return imageVertices_;
}

void VexoView::setFrame(const platform::Rect& frame) {
    PreviewView::setFrame(frame);
    {
        std::lock_guard lock(geometryMutex_);
        boundsSize_ = bounds().size;
    }
    updateGeometry();
}

void VexoView::setBounds(const platform::Rect& newBounds) {
    PreviewView::setBounds(newBounds);
    {
        std::lock_guard lock(geometryMutex_);
        boundsSize_ = bounds().size;
    }
    updateGeometry();
}

// The largest rectangle of the picture's aspect that fits the bounds, and from it the
// scale of the picture on each axis for the fill mode.
void VexoView::updateGeometry() {
    std::lock_guard lock(geometryMutex_);
    // Without a picture size or with empty bounds there is nothing to divide by, so the former
    // corners stay; at first they are the full square.
    if (inputSize_.empty() || boundsSize_.width <= 0 || boundsSize_.height <= 0) return;
    auto picture = platform::rotatedSize(inputSize_, inputRotation_);
    double aspect = static_cast<double>(picture.width) / picture.height;
    double fitWidth = std::min(boundsSize_.width, boundsSize_.height * aspect);
    double fitHeight = std::min(boundsSize_.height, boundsSize_.width / aspect);
    double scaleX = 1, scaleY = 1;
    // A 480×640 picture in 320×568 bounds has aspect 0.75, so fitWidth is 320 and fitHeight about
    // 426.7. Fit gives scales 1 and 0.75, leaving bands above and below; Fill gives 1.33 and 1,
    // cutting off the sides.
    switch (geometryFillMode_) {
        case PreviewFillMode::Stretch: break;
        case PreviewFillMode::Fit:
            scaleX = fitWidth / boundsSize_.width;
            scaleY = fitHeight / boundsSize_.height;
            break;
        case PreviewFillMode::Fill:
            scaleX = boundsSize_.height / fitHeight;
            scaleY = boundsSize_.width / fitWidth;
            break;
    }
    auto x = static_cast<float>(scaleX), y = static_cast<float>(scaleY);
    imageVertices_ = {-x, -y, x, -y, -x, y, x, y};
}

void VexoView::setInputFramebuffer(std::shared_ptr<platform::Framebuffer> framebuffer, int) {
    if (display_) display_->setInputFramebuffer(std::move(framebuffer), 0);
}

void VexoView::setInputSize(platform::GLSize size, int) {
    bool changed;
    {
        std::lock_guard lock(geometryMutex_);
        // The corners are worked out again only for a new size, while display_ is told the size on
        // every call.
        changed = inputSize_ != size;
        inputSize_ = size;
    }
    if (changed) updateGeometry();
    if (display_) display_->setInputSize(size, 0);
}

void VexoView::newFrameReadyAtTime(platform::FrameTime time, int) {
    if (display_) display_->newFrameReadyAtTime(time, 0);
}

}  // namespace tavo
