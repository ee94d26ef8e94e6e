/*
 * Serves frames on demand without a window: savePng() writes whatever frame() returns, while run()
 * hands the calling thread to the main run loop.
 */
#include "platform/backend/HeadlessBackend.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace platform {

// The frame size is read from Screen here, so the screen's size must be set beforehand.
HeadlessBackend::HeadlessBackend(double scale) : renderer_(Screen::bounds().size, scale) {}

void HeadlessBackend::open() { Application::shared().becomeActive(); }

std::shared_ptr<Image> HeadlessBackend::frame() {
    // When nothing needs drawing, the snapshot shows the previous render.
    if (renderer_.needsFrame()) renderer_.render();
    return renderer_.snapshot();
}

bool HeadlessBackend::savePng(const std::filesystem::path& path) { return frame()->writePng(path); }

void HeadlessBackend::run() { RunLoop::main().run(); }

}  // namespace platform
