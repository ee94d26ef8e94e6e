#pragma once
// A stage drawn in two passes: the first program draws the input (turned by its rotation)
// into an intermediate framebuffer of the output size, the second draws that into the output.
// Each pass has its own uniforms.

#include "platform/gl/Filter.h"

namespace platform {

class TwoPassFilter : public Filter {
public:
    TwoPassFilter(std::shared_ptr<ProcessingContext> context, std::string firstFragmentShader,
                  std::string secondFragmentShader, std::string firstVertexShader = kVertexShader,
                  std::string secondVertexShader = kVertexShader);
    ~TwoPassFilter() override;

    UniformStore& secondPassUniforms() { return secondUniforms_; }
    void newFrameReadyAtTime(FrameTime time, int textureIndex) override;

protected:
    Result<void> prepare() override;
    bool drawsOnePlainPass() const override { return false; }

private:
    std::string secondVertexShader_;
    std::string secondFragmentShader_;
    std::shared_ptr<GLProgram> secondProgram_;
    UniformStore secondUniforms_;
};

}  // namespace platform
