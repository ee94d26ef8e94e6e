#pragma once
// A live picture, such as the camera's processed frames: whoever produces the frames hands
// them to the view's inlet from any thread as straight-alpha RGBA rows; the view keeps only
// the newest and shows it on the main thread, placed by its fill mode over its background
// colour (black by default). It knows nothing of where the frames come from.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

enum class PreviewFillMode {
    Stretch = 0,  // the whole frame over the whole view
    Fit = 1,      // the whole frame, aspect kept, bands of the background colour around it
    Fill = 2,     // the whole view, aspect kept, the frame's overflow cut off
};

class PreviewView : public View {
    TAVO_OBJECT(PreviewView, View)
public:
    // Where frames go in. Producers keep the inlet, not the view, so that the view is only
    // ever released on the main thread.
    class FrameInlet {
    public:
        // Any thread. `rgba` holds width × height tightly packed pixels, first row first.
        // False (and nothing shown) when the byte count does not match the size.
        bool displayFrame(const std::vector<std::uint8_t>& rgba, int width, int height);

    private:
        friend class PreviewView;
        std::mutex mutex_;
        std::shared_ptr<Image> pending_;
        bool showPending_ = false;  // a turn of the main loop is already asked for
        std::weak_ptr<PreviewView> view_;
    };

    PreviewView();
    explicit PreviewView(const Rect& frame);

    // Main thread.
    std::shared_ptr<FrameInlet> frameInlet();
    PreviewFillMode fillMode() const { return fillMode_; }
    void setFillMode(PreviewFillMode mode);
    // The size in pixels of the frame on screen; empty before the first.
    Size frameSize() const;
    // Where the frame on screen lies, in the view's own coordinates.
    Rect frameRect() const;

private:
    void showPendingFrame();

    std::shared_ptr<FrameInlet> inlet_ = std::make_shared<FrameInlet>();
    PreviewFillMode fillMode_ = PreviewFillMode::Fit;
};

}  // namespace platform
