/*
 * Draws one input framebuffer through a shader program into a framebuffer fetched from the cache,
 * then hands the result to the targets. A source sets the rotation, size and framebuffer, then
 * announces the frame, which either goes through drawPass and finishFrame or, for a read-back that
 * would copy it unchanged, is passed on undrawn. Framebuffers are kept from being recycled by
 * balanced lock and unlock calls along that path. Settings guarded by the mutex may change at any
 * time and are copied out before GL work. The program must have been built by prepare before
 * frames arrive.
 */
#include "platform/gl/Filter.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/gl/FramebufferCache.h"
#include "platform/gl/GLError.h"
#include "platform/gl/TexelSampling.h"

namespace platform {

const char* const Filter::kVertexShader = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
varying vec2 textureCoordinate;
void main() {
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
}
)";

const char* const Filter::kPassthroughFragmentShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
void main() {
    gl_FragColor = texture2D(inputImageTexture, textureCoordinate);
}
)";

// The sources are only stored here. No GL call is made until prepare.
Filter::Filter(std::shared_ptr<ProcessingContext> context, std::string fragmentShader, std::string vertexShader)
    : ImageOutput(std::move(context)),
      vertexShader_(std::move(vertexShader)),
      fragmentShader_(std::move(fragmentShader)) {}

Filter::~Filter() {
    // Programs and held frames go on the queue that made them.
    auto program = std::move(program_);
    auto input = std::move(input_);
    // The call waits for the queue, so capturing the locals by reference is sound. The input is
    // unlocked before its reference is dropped, which balances the lock taken in
    // setInputFramebuffer.
    context_->sync([&] {
        if (input) input->unlock();
        input.reset();
        program.reset();
    });
}

Result<void> Filter::prepare() {
    auto built = GLProgram::build(vertexShader_, fragmentShader_, attributeNames());
    if (!built) return built.error();
    // Reached only on success; after a failed build program_ stays null, and the drawing and
    // folding code dereferences it without a check.
    program_ = std::move(*built);
    return {};
}

std::vector<std::string> Filter::attributeNames() const { return {"position", "inputTextureCoordinate"}; }

void Filter::setBackgroundColor(float red, float green, float blue, float alpha) {
    std::lock_guard lock(settingsMutex_);
    background_ = {red, green, blue, alpha};
}

void Filter::forceProcessingAtSize(GLSize size) {
    std::lock_guard lock(settingsMutex_);
    forcedSize_ = size;
}

GLSize Filter::outputFrameSize() const {
    {
        // The inner scope frees the mutex before the virtual sizeForInput runs, so an override is
        // not called with it held.
        std::lock_guard lock(settingsMutex_);
        if (!forcedSize_.empty()) return forcedSize_;
    }
    return sizeForInput(inputSize_);
}

void Filter::setOutputTextureOptions(TextureOptions options) {
    std::lock_guard lock(settingsMutex_);
    outputOptions_ = options;
}

Result<void> Filter::lastFrameStatus() const {
    std::lock_guard lock(settingsMutex_);
    return lastStatus_;
}

void Filter::recordStatus(Result<void> status) {
    // Logged before the mutex is taken. A later good frame overwrites the stored failure, so the
    // status describes the latest recorded frame only.
    if (!status) logError("gl", "frame not drawn: " + status.error().description());
    std::lock_guard lock(settingsMutex_);
    lastStatus_ = std::move(status);
}

void Filter::setInputFramebuffer(std::shared_ptr<Framebuffer> framebuffer, int) {
    // Gives back the lock on a frame that was set but never drawn; without this its count would
    // not reach zero.
    releaseInput();
    input_ = std::move(framebuffer);
    // This lock keeps the cache from reusing the framebuffer between its delivery and the draw.
    if (input_) input_->lock();
}

void Filter::releaseInput() {
    if (input_) input_->unlock();
    input_.reset();
}

void Filter::setInputSize(GLSize size, int) {
    // Uses the rotation held now, and setInputRotation does not recompute the size, so the
    // rotation must be set first.
    inputSize_ = size.empty() ? GLSize{} : rotatedSize(size, inputRotation_);
}

void Filter::setInputRotation(ImageRotation rotation, int) { inputRotation_ = rotation; }

TextureCoordinates Filter::textureCoordinatesForInput() const { return textureCoordinatesFor(inputRotation_); }

void Filter::newFrameReadyAtTime(FrameTime time, int) { renderAndInform(time); }

bool Filter::foldableInput(GLSize size, int textureIndex) const {
    return readsInputPlainly(size, textureIndex, kVertexShader);
}

bool Filter::readsInputPlainly(GLSize size, int textureIndex, std::string_view vertexShader) const {
    // A turned input is drawn turned at its turned size; whether a turn may be folded at all
    // is the composed pass's to say.
    GLSize turned = rotatedSize(size, inputRotation_);
    // Each test rules out a stage whose result would differ from a plain read in the source's
    // pass: a second input, a read-back, a disabled or skipped stage, another vertex program, or a
    // size change.
    if (textureIndex != 0 || !drawsOnePlainPass() || mayReadInputInPlace() || !enabled_ || skip_ || wantsMonochrome_ ||
        vertexShader_ != vertexShader || sizeForInput(turned) != turned)
        return false;
    {
        std::lock_guard lock(settingsMutex_);
        // A forced size equal to the turned input changes nothing and is allowed; for a 640x480
        // input, forcing 640x480 still folds but 320x240 does not.
        if ((!forcedSize_.empty() && forcedSize_ != turned) || !(outputOptions_ == TextureOptions{})) return false;
    }
    return program_->writesEveryPixel() &&
           program_->samplesAtPassedCoordinate("inputImageTexture", "inputTextureCoordinate");
}

bool Filter::inputReadableInPlace() {
    // Dereferences input_, so the caller must have checked that a frame is held, as
    // renderAndInform does.
    const auto& options = input_->options();
    return mayReadInputInPlace() && targets_.empty() && !input_->onlyTexture() &&
           inputRotation_ == ImageRotation::None && outputFrameSize() == input_->size() && options.format == GL_RGBA &&
           options.type == GL_UNSIGNED_BYTE &&
           program_->samplesAtPassedCoordinate("inputImageTexture", "inputTextureCoordinate");
}

void Filter::renderAndInform(FrameTime time) {
    // With no frame held nothing is drawn and the last status stays as it was.
    if (!input_) return;
    if (inputReadableInPlace()) {
        auto input = input_;
        // Taken before releaseInput drops the stage's own lock; otherwise the count could reach
        // zero and the frame be recycled before it is read.
        input->lock();
        releaseInput();
        recordStatus({});
        inputReadInPlace(input, time);
        input->unlock();
        return;
    }
    auto drawn = drawPass(*program_, uniforms_, *input_, textureCoordinatesForInput(), drawingSize());
    // Released before the targets run, so the input framebuffer can go back to the cache while
    // later stages draw.
    releaseInput();
    finishFrame(std::move(drawn), time);
}

GLSize Filter::maximumOutputSize() const {
    // An empty size tells the source there is no size to follow, and it keeps its own.
    if (!mayReadInputInPlace() || !targets_.empty() || inputRotation_ != ImageRotation::None) return {};
    std::lock_guard lock(settingsMutex_);
    return forcedSize_;
}

bool Filter::drawsAtAnySize() const {
    if (vertexShader_ != kVertexShader || !program_->writesEveryPixel() ||
        !program_->samplesAtPassedCoordinate("inputImageTexture", "inputTextureCoordinate"))
        return false;
    auto tokens = shaderTokens(program_->fragmentShader());
    return std::find(tokens.begin(), tokens.end(), "gl_FragCoord") == tokens.end();
}

GLSize Filter::drawingSize() const {
    {
        std::lock_guard lock(settingsMutex_);
        if (!forcedSize_.empty()) return forcedSize_;
    }
    GLSize own = sizeForInput(inputSize_);
    // Only a sole target may decide the size, since with several the others would receive a
    // picture sized for one of them.
    if (targets_.size() != 1) return own;
    const auto& target = *targets_.front().target;
    if (!target.enabled() || target.shouldIgnoreUpdatesToThisTarget()) return own;
    GLSize wanted = target.maximumOutputSize();
    // If this stage would draw 1920x1080 and its sole target is a read-back forced to 320x180, it
    // draws 320x180 at once. The target then finds its input at the size it wants and may read it
    // in place.
    return wanted.empty() || wanted == own || !drawsAtAnySize() ? own : wanted;
}

void Filter::finishFrame(Result<std::shared_ptr<Framebuffer>> drawn, FrameTime time) {
    if (!drawn) {
        recordStatus(drawn.error());
        return;
    }
    recordStatus({});
    // The output arrives locked once from drawPass. That lock is held while the targets are
    // informed and dropped right after, so a target that keeps the frame needs its own lock.
    frameDrawn(*drawn, time);
    (*drawn)->unlock();
}

void Filter::frameDrawn(const std::shared_ptr<Framebuffer>& output, FrameTime time) {
    informTargets(output, output->size(), time);
}

bool Filter::readsWholeTexels(GLProgram& program) const {
    return program.samplesAtPassedCoordinate("inputImageTexture", "inputTextureCoordinate");
}

Result<std::shared_ptr<Framebuffer>> Filter::drawPass(GLProgram& program, const UniformStore& uniforms,
                                                      const Framebuffer& input, const TextureCoordinates& coordinates,
                                                      GLSize size) {
    TextureOptions options;
    std::array<float, 4> background;
    {
        // Both settings are copied under one lock, so a pass sees a consistent pair and the mutex
        // is free during GL work.
        std::lock_guard lock(settingsMutex_);
        options = outputOptions_;
        background = background_;
    }
    auto fetched = context_->framebufferCache().fetch(size, options);
    if (!fetched) return fetched.error();
    auto output = std::move(*fetched);
    output->activate();
    program.use();
    uniforms.apply(program);
    // With blending off the background shows only where the strip leaves pixels unwritten;
    // where it writes them all, skip the clear, which costs most of a pass on a software rasteriser.
    if (!program.writesEveryPixel()) {
        glClearColor(background[0], background[1], background[2], background[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Unit 2 here must match the value given to the sampler uniform below.
    glActiveTexture(GL_TEXTURE2);
    // Nearest filtering is chosen only when both the shader's reads and the coordinates land on
    // whole texels; a scaled pass keeps the texture's own filters.
    input.bindForSampling(readsWholeTexels(program) && mapsTexelToTexel(coordinates, input.size(), size));
    glUniform1i(program.uniform("inputImageTexture"), 2);
    // The empty prefix names the uniforms as this stage's own program does, and the default region
    // stands for the whole frame.
    bindExtraInputs(program, size, {}, CropRegion{});
    glEnableVertexAttribArray(0);
    // Locations 0 and 1 follow the order of attributeNames(), so an override must keep position
    // first and the texture coordinate second.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, fullFrameVertices().data());
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, coordinates.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // On failure the lock is given back here, as the caller gets no framebuffer to unlock. On
    // success it passes to the caller.
    if (auto status = checkGLError("drawing a filter pass"); !status) {
        output->unlock();
        return status.error();
    }
    return output;
}

}  // namespace platform
