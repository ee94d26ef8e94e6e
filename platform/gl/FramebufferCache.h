#pragma once
// The framebuffers of a processing context that no stage holds, kept by size, texture
// options and kind for the next frame that needs the same, so a running chain makes no GL
// objects per frame.

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include "platform/gl/Framebuffer.h"

namespace platform {

class FramebufferCache {
public:
    explicit FramebufferCache(ProcessingContext& context) : context_(context) {}

    // A framebuffer of that kind, locked once: a recycled one when the cache has it, else a new one.
    Result<std::shared_ptr<Framebuffer>> fetch(GLSize size, TextureOptions options = {}, bool onlyTexture = false);
    // Takes back a framebuffer whose last lock went.
    void recycle(std::shared_ptr<Framebuffer> framebuffer);
    // Drops every framebuffer waiting in the cache (memory warnings, teardown).
    void purge();
    std::size_t cachedCount() const;

private:
    using Key = std::tuple<int, int, GLenum, GLenum, GLenum, GLenum, GLenum, GLenum, GLenum, bool>;
    static Key keyOf(GLSize size, const TextureOptions& options, bool onlyTexture);

    ProcessingContext& context_;
    mutable std::mutex mutex_;  // stages unlock from the queue, owners may purge from any thread
    std::map<Key, std::vector<std::shared_ptr<Framebuffer>>> available_;
};

}  // namespace platform
