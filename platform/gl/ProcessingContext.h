#pragma once
// The GPU pipeline's processing context: one EGL context over Mesa's surfaceless display,
// owned by one serial queue. Every GL call of the pipeline runs on that queue's thread, where
// the context is current; other threads hand work in as blocks, synchronous or not.

#include <EGL/egl.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"

namespace platform {

class FramebufferCache;

class ProcessingContext : public std::enable_shared_from_this<ProcessingContext> {
public:
    using Block = std::function<void()>;

    // A new context on its own queue; fails when no EGL display or GLES 2 context can be had.
    static Result<std::shared_ptr<ProcessingContext>> create(std::string label = "tavo.gl.processing");
    // The process-wide context the recording chain shares; null when GL is unavailable.
    static std::shared_ptr<ProcessingContext> shared();

    ~ProcessingContext();
    ProcessingContext(const ProcessingContext&) = delete;
    ProcessingContext& operator=(const ProcessingContext&) = delete;

    // Runs `block` on the queue and waits; runs it in place when already on the queue, so
    // pipeline stages may call each other freely.
    void sync(const Block& block);
    void async(Block block);
    // Waits until every block handed in so far has run.
    void waitUntilIdle();
    bool isOnQueue() const { return std::this_thread::get_id() == queueThread_; }

    // Fails with the EGL error when the context was lost (or was never made current).
    Result<void> checkContext() const;
    FramebufferCache& framebufferCache() { return *framebufferCache_; }
    const std::string& renderer() const { return renderer_; }
    int maximumTextureSize() const { return maximumTextureSize_; }
    // Whether glReadPixels gives B, G, R, A bytes itself (GL_EXT_read_format_bgra).
    bool readsBGRA() const { return readsBGRA_; }

private:
    explicit ProcessingContext(std::string label);
    Result<void> setUp();  // on the queue
    void tearDown();       // on the queue

    std::shared_ptr<DispatchQueue> queue_;
    std::thread::id queueThread_;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    std::unique_ptr<FramebufferCache> framebufferCache_;
    std::string renderer_;
    int maximumTextureSize_ = 0;
    bool readsBGRA_ = false;
};

}  // namespace platform
