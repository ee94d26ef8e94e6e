/*
 * Sets up a surfaceless EGL display and GLES 2 context on a serial queue's thread and runs GL work
 * there. `create` records that thread and then calls `setUp`, which makes the context current and
 * reads its limits; the destructor sends `tearDown` to the same queue. `sync` and `waitUntilIdle`
 * compare the calling thread with the recorded one, so that work already on the queue does not
 * wait for itself.
 */
#include "platform/gl/ProcessingContext.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <string_view>
#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/gl/FramebufferCache.h"

namespace platform {

namespace {

Error eglFailure(const std::string& what) {
    // The code is read before anything else because eglGetError also resets it. Code 12294 ends up
    // in the message as "EGL error 0x3006".
    EGLint code = eglGetError();
    return Error{"egl", code, what + " failed (EGL error 0x" + [&] {
                     char buffer[16];
                     std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(code));
                     return std::string(buffer);
                 }() + ")"};
}

EGLDisplay surfacelessDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The entry point is an extension, so it is looked up at run time and may be absent; `setUp`
    // treats that like a display that was refused.
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

}  // namespace

ProcessingContext::ProcessingContext(std::string label) : queue_(DispatchQueue::serial(std::move(label))) {}

Result<std::shared_ptr<ProcessingContext>> ProcessingContext::create(std::string label) {
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<ProcessingContext> context(new ProcessingContext(std::move(label)));
    Result<void> ready;
    context->queue_->sync([&] {
        // The thread is recorded before `setUp` so that `isOnQueue` already answers correctly for
        // anything it calls.
        context->queueThread_ = std::this_thread::get_id();
        ready = context->setUp();
    });
    // On failure the half-built context is destroyed on return, so `tearDown` has to cope with
    // fields that were not reached.
    if (!ready) return ready.error();
    return context;
}

std::shared_ptr<ProcessingContext> ProcessingContext::shared() {
    static std::once_flag once;
    static std::shared_ptr<ProcessingContext> context;
    // One attempt is made per process. After a failure the pointer stays null and later calls do
    // not try again.
    std::call_once(once, [] {
        auto made = create("tavo.gl.shared");
        if (made) {
            context = *made;
        } else {
            logError("gl", "no processing context: " + made.error().description());
        }
    });
    return context;
}

Result<void> ProcessingContext::setUp() {
    display_ = surfacelessDisplay();
    if (display_ == EGL_NO_DISPLAY) return eglFailure("eglGetPlatformDisplayEXT(surfaceless)");
    if (!eglInitialize(display_, nullptr, nullptr)) return eglFailure("eglInitialize");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return eglFailure("eglBindAPI");
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig may succeed and still match nothing, hence the test of `count`.
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count == 0)
        return eglFailure("eglChooseConfig(GLES 2, RGBA8)");
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) return eglFailure("eglCreateContext");
    // No surface is bound, so there is no default framebuffer to draw into and drawing needs
    // framebuffer objects.
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return eglFailure("eglMakeCurrent");
    // glGetString may return null, which must not be assigned to a std::string.
    if (auto text = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) renderer_ = text;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximumTextureSize_);
    if (auto extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)))
        readsBGRA_ = std::string_view(extensions).find("GL_EXT_read_format_bgra") != std::string_view::npos;
    // Pictures arrive as tightly packed rows of any width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows read back are packed without padding as well.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    framebufferCache_ = std::make_unique<FramebufferCache>(*this);
    return {};
}

void ProcessingContext::tearDown() {
    // The cache is purged while the context is still current, since GL objects can only be deleted
    // then. The cache is null if `setUp` stopped early.
    if (framebufferCache_) framebufferCache_->purge();
    if (context_ != EGL_NO_CONTEXT) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    // The display is shared by every context of the process: it stays initialised.
    eglReleaseThread();
}

ProcessingContext::~ProcessingContext() {
    // Framebuffers still held outside find the context gone and leave their objects to it.
    queue_->sync([this] { tearDown(); });
}

void ProcessingContext::sync(const Block& block) {
    // Waiting on a serial queue from its own thread would never end, so nested calls run the block
    // directly.
    if (isOnQueue()) {
        block();
    } else {
        queue_->sync(block);
    }
}

void ProcessingContext::async(Block block) { queue_->async(std::move(block)); }

void ProcessingContext::waitUntilIdle() {
    if (!isOnQueue()) queue_->waitUntilIdle();
}

Result<void> ProcessingContext::checkContext() const {
    // The second test matters when no context was ever made: then both sides of the first are
    // EGL_NO_CONTEXT and compare equal.
    if (eglGetCurrentContext() != context_ || context_ == EGL_NO_CONTEXT)
        return Error{"egl", EGL_BAD_CONTEXT, "the processing context is not current on this thread"};
    EGLint code = eglGetError();
    if (code == EGL_CONTEXT_LOST) return Error{"egl", code, "the processing context was lost"};
    return {};
}

}  // namespace platform
