#pragma once
// No window: the run loop runs as usual and frames are drawn only when asked for (a
// screenshot or the driver's pump), into the same renderer a window backend uses.

#include <filesystem>
#include <memory>

#include "platform/ui/Renderer.h"

namespace platform {

class HeadlessBackend {
public:
    explicit HeadlessBackend(double scale = 2);

    // The screen is up: the application becomes active, as when a window opens.
    void open();

    Renderer& renderer() { return renderer_; }
    // Draws the visible windows when something changed and returns the frame.
    std::shared_ptr<Image> frame();
    bool savePng(const std::filesystem::path& path);
    // Runs the main run loop until it is stopped (RunLoop::main().stop()).
    void run();

private:
    Renderer renderer_;
};

}  // namespace platform
