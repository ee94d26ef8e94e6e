#pragma once
// A still picture at the head of a chain: its RGBA pixels uploaded once into a texture the
// source keeps, handed to the targets with the indefinite frame time whenever it is processed.

#include <cstdint>
#include <vector>

#include "platform/gl/ImageOutput.h"

namespace platform {

class PictureSource : public ImageOutput {
public:
    // `rgba` holds width × height tightly packed RGBA pixels, first row first. With
    // `smoothScaling` the texture gets mipmaps for drawing much smaller than it is.
    static Result<std::shared_ptr<PictureSource>> make(std::shared_ptr<ProcessingContext> context, GLSize size,
                                                       const std::vector<std::uint8_t>& rgba,
                                                       bool smoothScaling = false);
    // The texture such a picture keeps: checked and uploaded the same way, held by its owner
    // alone (locks do nothing), for sources that draw their own pictures.
    static Result<std::shared_ptr<Framebuffer>> texture(const std::shared_ptr<ProcessingContext>& context, GLSize size,
                                                        const std::vector<std::uint8_t>& rgba, bool smoothScaling);
    PictureSource(std::shared_ptr<ProcessingContext> context, std::shared_ptr<Framebuffer> texture);
    ~PictureSource() override;

    // Sends the picture to every target (synchronously on the processing queue).
    void processImage();
    GLSize size() const { return texture_->size(); }

private:
    std::shared_ptr<Framebuffer> texture_;
};

}  // namespace platform
