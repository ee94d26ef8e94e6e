#pragma once
// A texture with (unless texture-only) a framebuffer drawing into it, handed around the
// pipeline with a lock count: each stage that still needs it holds a lock, and when the last
// lock goes the framebuffer returns to its context's cache for the next frame of that size.

#include <GLES2/gl2.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform {

class ProcessingContext;

struct GLSize {
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const GLSize&) const = default;
};

struct TextureOptions {
    GLenum minFilter = GL_LINEAR;
    GLenum magFilter = GL_LINEAR;
    GLenum wrapS = GL_CLAMP_TO_EDGE;
    GLenum wrapT = GL_CLAMP_TO_EDGE;
    GLenum internalFormat = GL_RGBA;
    GLenum format = GL_RGBA;
    GLenum type = GL_UNSIGNED_BYTE;
    bool operator==(const TextureOptions&) const = default;
};

class Framebuffer : public std::enable_shared_from_this<Framebuffer> {
public:
    // Makes the GL objects on the processing queue; fails with the GL error or an incomplete
    // framebuffer, leaving nothing behind.
    static Result<std::shared_ptr<Framebuffer>> make(std::shared_ptr<ProcessingContext> context, GLSize size,
                                                     TextureOptions options, bool onlyTexture);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    GLSize size() const { return size_; }
    const TextureOptions& options() const { return options_; }
    bool onlyTexture() const { return framebuffer_ == 0; }
    GLuint texture() const { return texture_; }
    GLuint framebuffer() const { return framebuffer_; }

    // Binds the framebuffer with a viewport of its size (processing queue).
    void activate() const;
    // Binds the texture to the active unit for a pass that reads it texel for texel (nearest
    // filtering, the same picture for less work; see TexelSampling.h) or not (its own filters).
    void bindForSampling(bool texelToTexel) const;
    // The pixels as tightly packed RGBA rows, first row first (processing queue).
    std::vector<std::uint8_t> readRGBA() const;
    // The same into `pixels` (resized, its memory kept from frame to frame), as B, G, R, A
    // when `blueFirst`; fails with the GL error.
    Result<void> readPixels(std::vector<std::uint8_t>& pixels, bool blueFirst) const;

    void lock();
    // The last unlock returns the framebuffer to its cache.
    void unlock();
    int lockCount() const { return locks_.load(); }
    // For framebuffers one owner keeps for good (a still picture's texture): locks do nothing.
    void disableReferenceCounting() { counted_ = false; }

    // Textures and framebuffers alive in the process, so tests see that nothing leaks.
    static int liveObjectCount() { return live_.load(); }

private:
    Framebuffer(std::weak_ptr<ProcessingContext> context, GLSize size, TextureOptions options);

    std::weak_ptr<ProcessingContext> context_;
    GLSize size_;
    TextureOptions options_;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    mutable bool nearestApplied_ = false;  // the filters the texture has now
    std::atomic<int> locks_{0};
    bool counted_ = true;
    static std::atomic<int> live_;
};

}  // namespace platform
