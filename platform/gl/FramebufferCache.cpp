/*
 * Hands out framebuffers by exact match of size, texture options and kind. A fetch pops a waiting
 * one or makes a new one, then locks it; recycle files it again under a key read from the
 * framebuffer itself. The mutex covers the map work, while making, locking and purging happen
 * outside it.
 */
#include "platform/gl/FramebufferCache.h"

#include "platform/gl/ProcessingContext.h"

namespace platform {

FramebufferCache::Key FramebufferCache::keyOf(GLSize size, const TextureOptions& o, bool onlyTexture) {
    return {size.width, size.height,      o.minFilter, o.magFilter, o.wrapS,
            o.wrapT,    o.internalFormat, o.format,    o.type,      onlyTexture};
}

Result<std::shared_ptr<Framebuffer>> FramebufferCache::fetch(GLSize size, TextureOptions options, bool onlyTexture) {
    std::shared_ptr<Framebuffer> framebuffer;
    {
        std::lock_guard lock(mutex_);
        auto found = available_.find(keyOf(size, options, onlyTexture));
        if (found != available_.end() && !found->second.empty()) {
            // The most recently recycled one goes out first. Popping the moved-from slot may leave
            // an empty list under the key, hence the empty test above.
            framebuffer = std::move(found->second.back());
            found->second.pop_back();
        }
    }
    if (!framebuffer) {
        auto made = Framebuffer::make(context_.shared_from_this(), size, options, onlyTexture);
        if (!made) return made.error();
        framebuffer = std::move(*made);
    }
    framebuffer->lock();
    return framebuffer;
}

void FramebufferCache::recycle(std::shared_ptr<Framebuffer> framebuffer) {
    std::lock_guard lock(mutex_);
    // The key is read before push_back takes over the pointer.
    available_[keyOf(framebuffer->size(), framebuffer->options(), framebuffer->onlyTexture())].push_back(
        std::move(framebuffer));
}

void FramebufferCache::purge() {
    decltype(available_) dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(available_);
    }
    // `dropped` goes here, outside the lock: each framebuffer deletes its objects.
}

std::size_t FramebufferCache::cachedCount() const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& [key, list] : available_) count += list.size();
    return count;
}

}  // namespace platform
