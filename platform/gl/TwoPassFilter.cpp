/*
 * Draws each incoming frame through two programs in turn, with the framebuffer filled by the first
 * serving as the texture of the second. The base class holds the first program and this class the
 * second. prepare() has to succeed before a frame arrives, because drawing dereferences both.
 */
#include "platform/gl/TwoPassFilter.h"

namespace platform {

TwoPassFilter::TwoPassFilter(std::shared_ptr<ProcessingContext> context, std::string firstFragmentShader,
                             std::string secondFragmentShader, std::string firstVertexShader,
                             std::string secondVertexShader)
    : Filter(std::move(context), std::move(firstFragmentShader), std::move(firstVertexShader)),
      secondVertexShader_(std::move(secondVertexShader)),
      secondFragmentShader_(std::move(secondFragmentShader)) {}

TwoPassFilter::~TwoPassFilter() {
    auto program = std::move(secondProgram_);
    context_->sync([&] { program.reset(); });
}

Result<void> TwoPassFilter::prepare() {
    if (auto first = Filter::prepare(); !first) return first;
    auto built = GLProgram::build(secondVertexShader_, secondFragmentShader_, attributeNames());
    if (!built) {
        // Both programs or neither: a failed second build also drops the one the base just made.
        program_.reset();
        return built.error();
    }
    secondProgram_ = std::move(*built);
    return {};
}

void TwoPassFilter::newFrameReadyAtTime(FrameTime time, int) {
    if (!input_) return;
    GLSize size = outputFrameSize();
    auto intermediate = drawPass(*program_, uniforms(), *input_, textureCoordinatesForInput(), size);
    // The input is given back before the error check, so a failed first pass releases it too.
    releaseInput();
    if (!intermediate) {
        recordStatus(intermediate.error());
        return;
    }
    auto drawn =
        drawPass(*secondProgram_, secondUniforms_, **intermediate, textureCoordinatesFor(ImageRotation::None), size);
    (*intermediate)->unlock();
    finishFrame(std::move(drawn), time);
}

}  // namespace platform
