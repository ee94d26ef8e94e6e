/*
 * Owns a GL texture, usually with a framebuffer object that draws into it, and counts the locks of
 * its users. Creation runs on the context's queue and deletion is sent there too, as GL objects
 * may only be touched with their context current. When the last lock is given back the object goes
 * to the framebuffer cache for reuse instead of being destroyed. The drawing and reading methods
 * make GL calls directly, so they must run on the queue.
 */
#include "platform/gl/Framebuffer.h"

#include <GLES2/gl2ext.h>

#include <utility>

#include "platform/foundation/Log.h"
#include "platform/gl/FramebufferCache.h"
#include "platform/gl/GLError.h"
#include "platform/gl/ProcessingContext.h"

namespace platform {

// Counts GL objects, not instances: a full framebuffer adds 2, a texture-only one adds 1.
std::atomic<int> Framebuffer::live_{0};

Framebuffer::Framebuffer(std::weak_ptr<ProcessingContext> context, GLSize size, TextureOptions options)
    : context_(std::move(context)), size_(size), options_(options) {}

Result<std::shared_ptr<Framebuffer>> Framebuffer::make(std::shared_ptr<ProcessingContext> context, GLSize size,
                                                       TextureOptions options, bool onlyTexture) {
    if (size.empty())
        return glFailure("framebuffer of empty size " + std::to_string(size.width) + "x" + std::to_string(size.height));
    std::shared_ptr<Framebuffer> made(new Framebuffer(context, size, options));
    Result<void> status;
    // Waits for the queue, so status and made are filled in before they are read below.
    context->sync([&] {
        glGenTextures(1, &made->texture_);
        ++live_;
        glBindTexture(GL_TEXTURE_2D, made->texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, options.minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, options.magFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, options.wrapS);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, options.wrapT);
        // A texture-only instance gets no storage here and keeps framebuffer name 0, so it cannot
        // serve as a drawing target.
        if (!onlyTexture) {
            glTexImage2D(GL_TEXTURE_2D, 0, options.internalFormat, size.width, size.height, 0, options.format,
                         options.type, nullptr);
            glGenFramebuffers(1, &made->framebuffer_);
            ++live_;
            glBindFramebuffer(GL_FRAMEBUFFER, made->framebuffer_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made->texture_, 0);
            GLenum complete = glCheckFramebufferStatus(GL_FRAMEBUFFER);
            if (complete != GL_FRAMEBUFFER_COMPLETE)
                status = Error{"gl", static_cast<std::int64_t>(complete), "framebuffer incomplete"};
        }
        // An incomplete framebuffer keeps its more telling error, as the GL check runs only if
        // nothing has failed yet.
        if (status) status = checkGLError("making a framebuffer");
        glBindTexture(GL_TEXTURE_2D, 0);
    });
    if (!status) return status.error();  // `made` goes now and takes its objects with it
    return made;
}

Framebuffer::~Framebuffer() {
    GLuint texture = texture_;
    GLuint framebuffer = framebuffer_;
    // Subtracts just what was made, so an instance that failed halfway still leaves the count
    // right.
    live_ -= (texture ? 1 : 0) + (framebuffer ? 1 : 0);
    // Captures the names by value, not this, because the deletion may run after the instance is
    // gone.
    auto destroy = [texture, framebuffer] {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (texture) glDeleteTextures(1, &texture);
    };
    // Without its context the objects died with it.
    auto context = context_.lock();
    if (!context) return;
    // Off the queue the deletion is posted without waiting, so dropping the last reference does
    // not block the calling thread.
    if (context->isOnQueue()) {
        destroy();
    } else {
        context->async(destroy);
    }
}

void Framebuffer::activate() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_.width, size_.height);
}

void Framebuffer::bindForSampling(bool texelToTexel) const {
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Filters are stored in the texture and last between binds, so they are set only when the mode
    // changes. Changing them elsewhere would make this flag wrong.
    if (texelToTexel == nearestApplied_) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texelToTexel ? GL_NEAREST : options_.minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texelToTexel ? GL_NEAREST : options_.magFilter);
    nearestApplied_ = texelToTexel;
}

std::vector<std::uint8_t> Framebuffer::readRGBA() const {
    std::vector<std::uint8_t> pixels;
    (void)readPixels(pixels, false);
    return pixels;
}

Result<void> Framebuffer::readPixels(std::vector<std::uint8_t>& pixels, bool blueFirst) const {
    // Four bytes a pixel, so 1920x1080 needs 8,294,400. The cast comes first so that the product
    // is not computed in int.
    pixels.resize(static_cast<std::size_t>(size_.width) * size_.height * 4);
    auto context = context_.lock();
    // An expired context counts as unable to read BGRA, which leads to the swap below.
    bool native = blueFirst && context && context->readsBGRA();
    activate();
    glReadPixels(0, 0, size_.width, size_.height, native ? GL_BGRA_EXT : GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Exchanges red and blue in each pixel: bytes 10, 20, 30, 255 become 30, 20, 10, 255.
    if (blueFirst && !native)
        for (std::size_t i = 0; i < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);
    return checkGLError("reading a frame back");
}

void Framebuffer::lock() {
    // Uncounted framebuffers ignore both lock and unlock, so they never reach the cache through
    // this path.
    if (counted_) ++locks_;
}

void Framebuffer::unlock() {
    if (!counted_) return;
    // The decremented value is kept in a local, so of several threads unlocking at once only one
    // sees zero and recycles.
    int left = --locks_;
    if (left > 0) return;
    if (left < 0) {
        // An unbalanced unlock is the caller's fault; keep the count sane rather than recycle twice.
        locks_ = 0;
        logError("gl", "framebuffer unlocked more often than locked");
        return;
    }
    // Passes shared ownership to the cache, which requires that the instance is already held by a
    // shared_ptr. With the context gone there is no cache to return to.
    if (auto context = context_.lock()) context->framebufferCache().recycle(shared_from_this());
}

}  // namespace platform
