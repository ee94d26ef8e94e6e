#pragma once
// The pictures a frame is about to draw whose pixels are still undecoded (bundle files shown
// for the first time), decoded side by side before the frame is drawn. One after another on
// the main thread, in the middle of drawing, they were the largest piece of the launch's
// first frame.

#include <memory>
#include <vector>

namespace platform {

class Image;
class Layer;
class Window;

class FramePictures {
public:
    // Decodes the undecoded pictures of the shown layers of these windows (their contents,
    // and what their views draw themselves), on the main thread and on the global queue's
    // workers together. Returns once all are decoded; it never waits for a worker that has
    // not started, so a busy queue only makes the main thread do more of them.
    static void decodeShown(const std::vector<std::shared_ptr<Window>>& windows);
    // Queues the same pictures for decoding on the global queue and returns at once: for a
    // headless run, which draws no frame until it takes a screenshot, where a device's
    // frames would have decoded them long before.
    static void decodeAhead(const std::vector<std::shared_ptr<Window>>& windows);
    // Queues one picture that is about to be shown, such as a placeholder set while its
    // own picture loads: decoded while the rest of the screen is built, it is ready by the
    // frame. Does nothing for a decoded picture or one another thread has taken on.
    static void decodeAhead(const std::shared_ptr<Image>& picture);
};

}  // namespace platform
