#pragma once
// The base of every drawing stage: one vertex and one fragment program that draw the input
// frame, turned by its input rotation, into a framebuffer of the cache and hand it on.
// A stage whose program failed to build is never made (see make), so a chain is either
// whole or not built at all.

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gl/ImageOutput.h"
#include "platform/gl/UniformStore.h"

namespace platform {

class Filter : public ImageOutput, public ImageInput {
public:
    static const char* const kVertexShader;
    static const char* const kPassthroughFragmentShader;

    Filter(std::shared_ptr<ProcessingContext> context, std::string fragmentShader,
           std::string vertexShader = kVertexShader);
    ~Filter() override;

    // Makes a stage and builds its programs on the processing queue.
    template <class T, class... Args>
    static Result<std::shared_ptr<T>> make(Args&&... args) {
        auto stage = std::make_shared<T>(std::forward<Args>(args)...);
        Result<void> ready;
        stage->context()->sync([&] { ready = static_cast<Filter&>(*stage).prepare(); });
        if (!ready) return ready.error();
        return stage;
    }

    UniformStore& uniforms() { return uniforms_; }
    void setBackgroundColor(float red, float green, float blue, float alpha);
    // Renders at this size whatever the input's; an empty size follows the input again.
    void forceProcessingAtSize(GLSize size);
    // The size the next frame is drawn at.
    GLSize outputFrameSize() const;
    void setOutputTextureOptions(TextureOptions options);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    void setShouldIgnoreUpdates(bool skip) { skip_ = skip; }
    void setWantsMonochromeInput(bool wants) { wantsMonochrome_ = wants; }
    bool isReceivingMonochromeInput() const { return receivingMonochrome_; }
    // The failure of the last frame, if it failed (a GL error, no framebuffer).
    Result<void> lastFrameStatus() const;

    // ImageInput
    void setInputFramebuffer(std::shared_ptr<Framebuffer> framebuffer, int textureIndex) override;
    void setInputSize(GLSize size, int textureIndex) override;
    void setInputRotation(ImageRotation rotation, int textureIndex) override;
    void newFrameReadyAtTime(FrameTime time, int textureIndex) override;
    void endProcessing() override { endProcessingOfTargets(); }
    bool enabled() const override { return enabled_; }
    bool shouldIgnoreUpdatesToThisTarget() const override { return skip_; }
    bool wantsMonochromeInput() const override { return wantsMonochrome_; }
    void setCurrentlyReceivingMonochromeInput(bool monochrome) override { receivingMonochrome_ = monochrome; }
    // A read-back with a forced size, no targets and an upright input: that size.
    GLSize maximumOutputSize() const override;

    // Whether the next frame of `size` from the source at `textureIndex` may be drawn inside
    // the source's own pass instead of one of this stage's (see ComposedPass.h): the stage reads
    // that input only at the coordinate its vertex stage passes through, writes every pixel at
    // the input's (turned) size into a plain RGBA framebuffer, and takes the frame (processing
    // queue). Which turns a run may hold is the composed pass's rule.
    virtual bool foldableInput(GLSize size, int textureIndex) const;

protected:
    friend class ComposedPass;

    // Stages that draw anything but one plain pass of their program (a crop, two passes) answer
    // no, and are never folded into their source's pass; nor are read-backs, which read in place.
    virtual bool drawsOnePlainPass() const { return true; }
    // foldableInput for a stage drawn with `vertexShader`, which must be the stage's own.
    bool readsInputPlainly(GLSize size, int textureIndex, std::string_view vertexShader) const;
    // Whether drawing at another size than the input's gives the same picture at another
    // resolution: one plain strip that writes every pixel, reads its input only at the
    // coordinate passed through, and knows nothing of the pixel grid (gl_FragCoord).
    bool drawsAtAnySize() const;
    // The size this frame is drawn at: the forced size, else the one the sole target draws at
    // when it only resamples (see ImageInput::maximumOutputSize) and this stage may follow it,
    // else the stage's own size for its input.
    GLSize drawingSize() const;
    // A frame was drawn with this stage folded into its source's pass, at `time`.
    virtual void frameFolded(FrameTime time) {}

    // Builds the programs (processing queue).
    virtual Result<void> prepare();
    // The attributes bound to locations 0, 1, ... of the main program.
    virtual std::vector<std::string> attributeNames() const;
    // The output size for an input of `rotatedInputSize` (after its rotation).
    virtual GLSize sizeForInput(GLSize rotatedInputSize) const { return rotatedInputSize; }
    virtual TextureCoordinates textureCoordinatesForInput() const;
    // Binds what a program needs beyond the first input (more textures, attributes) for a
    // pass drawn at `size` that shows `region` of the stage's frame (a composed pass drawing
    // only what a crop after it keeps; else the whole).
    // `prefix` comes before the uniforms' names (the stage's names in a composed program).
    virtual void bindExtraInputs(GLProgram& program, GLSize size, std::string_view prefix, const CropRegion& region) {}
    // Hands a drawn frame on; stages that read it back first override this.
    virtual void frameDrawn(const std::shared_ptr<Framebuffer>& output, FrameTime time);
    // Stages that only read their frames back answer yes: with no targets, when the pass would
    // draw its input unchanged (the same size, not turned, from an RGBA framebuffer), the input
    // itself goes to inputReadInPlace and the pass is not drawn.
    virtual bool mayReadInputInPlace() const { return false; }
    virtual void inputReadInPlace(const std::shared_ptr<Framebuffer>& input, FrameTime time) {
        frameDrawn(input, time);
    }

    // Whether every read of the input by `program` lies a whole number of texels from the
    // coordinate its vertex stage passes through, so that a pass drawn texel for texel may
    // sample with nearest filtering (TexelSampling.h): reads at that coordinate, and the taps of
    // stages that step a texel at a time.
    virtual bool readsWholeTexels(GLProgram& program) const;
    // Draws `input` through `program` into a new framebuffer of `size` (locked once).
    Result<std::shared_ptr<Framebuffer>> drawPass(GLProgram& program, const UniformStore& uniforms,
                                                  const Framebuffer& input, const TextureCoordinates& coordinates,
                                                  GLSize size);
    // Draws the held input through the main program and hands the result on.
    void renderAndInform(FrameTime time);
    // Records how the frame went and hands a drawn one on.
    void finishFrame(Result<std::shared_ptr<Framebuffer>> drawn, FrameTime time);
    void recordStatus(Result<void> status);
    void releaseInput();
    bool inputReadableInPlace();

    std::shared_ptr<GLProgram> program_;
    UniformStore uniforms_;
    std::shared_ptr<Framebuffer> input_;
    ImageRotation inputRotation_ = ImageRotation::None;
    GLSize inputSize_;  // after the rotation

private:
    std::string vertexShader_;
    std::string fragmentShader_;
    mutable std::mutex settingsMutex_;  // the settings below are set from any thread
    std::array<float, 4> background_ = {0, 0, 0, 0};
    GLSize forcedSize_;
    TextureOptions outputOptions_;
    Result<void> lastStatus_;
    std::atomic<bool> enabled_{true};
    std::atomic<bool> skip_{false};
    std::atomic<bool> wantsMonochrome_{false};
    std::atomic<bool> receivingMonochrome_{false};
};

}  // namespace platform
