/*
 * Checks a block of RGBA bytes, uploads it on the processing queue into a texture of its own and
 * later announces that texture to the targets. `make` gets the texture from `texture` and wraps it
 * in a source; `processImage` can then be called repeatedly without another upload. Creation,
 * upload and release of the texture's last reference here all go through the context's queue,
 * because GL objects belong to its thread.
 */
#include "platform/gl/PictureSource.h"

#include "platform/gl/GLError.h"

namespace platform {

PictureSource::PictureSource(std::shared_ptr<ProcessingContext> context, std::shared_ptr<Framebuffer> texture)
    : ImageOutput(std::move(context)), texture_(std::move(texture)) {}

PictureSource::~PictureSource() {
    // Moving the pointer out first lets the reference be dropped inside the block, so a last
    // reference deletes the texture on the queue and not on whichever thread destroys the source.
    auto texture = std::move(texture_);
    context_->sync([&] { texture.reset(); });
}

Result<std::shared_ptr<PictureSource>> PictureSource::make(std::shared_ptr<ProcessingContext> context, GLSize size,
                                                           const std::vector<std::uint8_t>& rgba, bool smoothScaling) {
    // `context` is only lent here, as it is still needed for the move below.
    auto made = texture(context, size, rgba, smoothScaling);
    if (!made) return made.error();
    return std::make_shared<PictureSource>(std::move(context), std::move(*made));
}

Result<std::shared_ptr<Framebuffer>> PictureSource::texture(const std::shared_ptr<ProcessingContext>& context,
                                                            GLSize size, const std::vector<std::uint8_t>& rgba,
                                                            bool smoothScaling) {
    // The cast comes first so that the product is computed in std::size_t, not int. A 2x3 picture
    // must bring exactly 24 bytes.
    if (size.empty() || rgba.size() != static_cast<std::size_t>(size.width) * size.height * 4)
        return glFailure("picture of " + std::to_string(size.width) + "x" + std::to_string(size.height) + " with " +
                         std::to_string(rgba.size()) + " bytes");
    if (size.width > context->maximumTextureSize() || size.height > context->maximumTextureSize())
        return glFailure("picture larger than the largest texture");
    TextureOptions options;
    // This filter reads the smaller levels, so the texture is incomplete until glGenerateMipmap
    // has run after the upload.
    if (smoothScaling) options.minFilter = GL_LINEAR_MIPMAP_LINEAR;
    auto made = Framebuffer::make(context, size, options, true);
    if (!made) return made.error();
    auto texture = std::move(*made);
    Result<void> uploaded;
    context->sync([&] {
        glBindTexture(GL_TEXTURE_2D, texture->texture());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        if (smoothScaling) glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        uploaded = checkGLError("uploading a picture");
    });
    if (!uploaded) {
        // The failed texture is released on the queue too, before the error is returned.
        context->sync([&] { texture.reset(); });
        return uploaded.error();
    }
    // The picture keeps its texture for good: no stage hands it back to the cache.
    texture->disableReferenceCounting();
    return texture;
}

void PictureSource::processImage() {
    context_->sync([&] { informTargets(texture_, texture_->size(), kIndefiniteFrameTime); });
}

}  // namespace platform
