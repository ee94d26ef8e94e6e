#pragma once
// A stage with two inputs drawn by one program: input 0 as "inputImageTexture", input 1 as
// "inputImageTexture2" at coordinates turned by input 1's own rotation. Frames of the two
// inputs are paired: an output is drawn once both have delivered since the last one, or at
// once when the other input is a still picture (its frames carry the indefinite time).

#include <optional>

#include "platform/gl/Filter.h"

namespace platform {

class TwoInputFilter : public Filter {
public:
    static const char* const kTwoInputVertexShader;

    TwoInputFilter(std::shared_ptr<ProcessingContext> context, std::string fragmentShader,
                   std::string vertexShader = kTwoInputVertexShader);
    ~TwoInputFilter() override;

    // A checked input counts as delivered whenever the other delivers.
    void disableFirstFrameCheck() { firstCheckDisabled_ = true; }
    void disableSecondFrameCheck() { secondCheckDisabled_ = true; }

    void setInputFramebuffer(std::shared_ptr<Framebuffer> framebuffer, int textureIndex) override;
    void setInputSize(GLSize size, int textureIndex) override;
    void setInputRotation(ImageRotation rotation, int textureIndex) override;
    void newFrameReadyAtTime(FrameTime time, int textureIndex) override;
    int nextAvailableTextureIndex() const override { return hasFirstInput_ ? 1 : 0; }
    void didConnectAtTextureIndex(int textureIndex) override;
    // Input 0 folds into its source's pass once input 1 is a still picture that has come.
    bool foldableInput(GLSize size, int textureIndex) const override;

protected:
    std::vector<std::string> attributeNames() const override;
    void bindExtraInputs(GLProgram& program, GLSize size, std::string_view prefix, const CropRegion& region) override;
    void frameFolded(FrameTime time) override;

private:
    std::shared_ptr<Framebuffer> second_;
    ImageRotation secondRotation_ = ImageRotation::None;
    TextureCoordinates secondCoordinates_{};           // of the pass being drawn (processing queue)
    std::optional<FrameTime> firstTime_, secondTime_;  // empty until a frame came
    std::atomic<bool> hasFirstInput_{false};           // asked from any thread when connecting
    bool firstReceived_ = false;
    bool secondReceived_ = false;
    std::atomic<bool> firstCheckDisabled_{false};
    std::atomic<bool> secondCheckDisabled_{false};
};

}  // namespace platform
