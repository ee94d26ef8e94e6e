/*
 * Draws a source and the filters chained after it with one combined shader program. For a frame,
 * runFor walks the chain, composes or reuses the program and may take in a following crop. With
 * that program in use, bindStages sets each stage's uniforms, and after the draw finish records
 * the outcome and passes the frame on. The Run carries the stages, turn, region and size between
 * these steps, while the program is cached across frames.
 */
#include "platform/gl/ComposedPass.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/gl/ShaderComposition.h"
#include "platform/gl/TexelSampling.h"

namespace platform {

ComposedPass::ComposedPass(std::string sourceFragmentShader) : sourceShader_(std::move(sourceFragmentShader)) {}

// Follows the chain while there is exactly one target, then composes the longest prefix that
// builds. With three stages of which only the first two compose, the run holds two and the third
// is left to draw itself.
std::optional<ComposedPass::Run> ComposedPass::runFor(const std::vector<ImageOutput::Link>& targets, GLSize size) {
    std::vector<std::shared_ptr<Filter>> stages;
    const auto* links = &targets;
    auto rotation = ImageRotation::None;
    GLSize stageSize = size;  // what the next stage is handed
    while (links->size() == 1) {
        const auto& link = links->front();
        auto stage = std::dynamic_pointer_cast<Filter>(link.target);
        if (!stage || !stage->foldableInput(stageSize, link.textureIndex)) break;
        // Only the first stage may turn the frame. Later ones are checked against the turned size,
        // and after a turn their shaders must not use the coordinate for anything but reading the
        // input.
        if (stages.empty()) {
            rotation = stage->inputRotation_;
            stageSize = rotatedSize(size, rotation);
        } else if (stage->inputRotation_ != ImageRotation::None ||
                   (rotation != ImageRotation::None &&
                    !readsCoordinateOnlyAsInput(stage->program_->fragmentShader()))) {
            break;
        }
        stages.push_back(stage);
        // A stage with inputs of its own beyond the frame (a blend's sticker) ends the run: its
        // vertex stage is the one the composed program is drawn with.
        if (stage->vertexShader_ != Filter::kVertexShader) break;
        // This points into the stage's own list; the shared pointer just pushed to the vector
        // keeps it alive.
        links = &stage->targets_;
    }
    if (stages.empty()) return std::nullopt;
    // The key is the whole chain walked, not the prefix that composed, and a failure is kept too,
    // so an unchanged chain is not compiled again each frame.
    if (!matchesCache(stages)) {
        cachedStages_.clear();
        for (const auto& stage : stages) cachedStages_.push_back(stage->program_);
        cachedProgram_.reset();
        // A stage the composition cannot take ends the run there.
        for (auto length = stages.size(); length > 0; --length) {
            cachedProgram_ = compose({stages.begin(), stages.begin() + std::ptrdiff_t(length)});
            if (cachedProgram_) {
                cachedLength_ = length;
                break;
            }
        }
    }
    if (!cachedProgram_) return std::nullopt;
    bool whole = stages.size() == cachedLength_;
    stages.resize(cachedLength_);
    Run run;
    run.stages = std::move(stages);
    run.program = cachedProgram_;
    run.sourcePrefix = composedName(0, "");
    run.rotation = rotation;
    run.size = rotatedSize(size, rotation);
    // A run cut short is followed by the stage that did not compose, so no crop is looked for.
    if (whole) foldCropAfter(run);
    return run;
}

void ComposedPass::foldCropAfter(Run& run) {
    const auto& links = run.stages.back()->targets_;
    if (links.size() != 1 || links.front().textureIndex != 0) return;
    auto crop = std::dynamic_pointer_cast<CropFilter>(links.front().target);
    if (!crop) return;
    const Filter& stage = *crop;
    {
        // The options are read under the crop's settings lock, and anything but the defaults keeps
        // the crop a pass of its own.
        std::lock_guard lock(stage.settingsMutex_);
        if (!(stage.outputOptions_ == TextureOptions{})) return;
    }
    if (!stage.enabled_ || stage.skip_ || stage.wantsMonochrome_ || stage.inputRotation_ != ImageRotation::None ||
        !drawsAnyRegion(stage))
        return;
    for (const auto& folded : run.stages)
        if (!drawsAnyRegion(*folded)) return;
    run.region = crop->cropRegion();
    // As the last stage would hand it the frame: the crop's size follows from it.
    crop->setInputSize(run.size, 0);
    run.size = crop->drawingSize();
    run.crop = std::move(crop);
}

bool ComposedPass::drawsAnyRegion(const Filter& stage) {
    const auto& shader = stage.program_->fragmentShader();
    auto tokens = shaderTokens(shader);
    return std::find(tokens.begin(), tokens.end(), "gl_FragCoord") == tokens.end() &&
           readsCoordinateOnlyAsInput(shader) &&
           readsCoordinateOnlyAsInput(shader, "inputImageTexture2", "textureCoordinate2");
}

TextureCoordinates ComposedPass::Run::sourceCoordinates() const {
    return coordinatesOfRegion(textureCoordinatesFor(rotation), region);
}

// Shader 0 is the source's and stage i becomes i + 1, the numbering bindStages relies on for its
// prefixes. The last stage supplies the vertex shader and attributes, as only it may have its own.
std::shared_ptr<GLProgram> ComposedPass::compose(const std::vector<std::shared_ptr<Filter>>& stages) const {
    std::vector<std::string_view> shaders{sourceShader_};
    for (const auto& stage : stages) shaders.push_back(stage->program_->fragmentShader());
    auto composed = composeFragmentShaders(shaders);
    if (!composed) return nullptr;
    const auto& last = *stages.back();
    auto built = GLProgram::build(last.vertexShader_, *composed, last.attributeNames());
    if (!built) {
        logWarning("gl", "stages drawn pass by pass, their composed program failed: " + built.error().description());
        return nullptr;
    }
    return std::move(*built);
}

// Programs are compared, not filters, as uniforms are set anew for each draw. An expired entry
// locks to null and so cannot match a live program.
bool ComposedPass::matchesCache(const std::vector<std::shared_ptr<Filter>>& stages) const {
    if (cachedStages_.size() != stages.size()) return false;
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (cachedStages_[i].lock() != stages[i]->program_) return false;
    return true;
}

void ComposedPass::bindStages(const Run& run, GLSize size) {
    GLSize drawn = rotatedSize(size, run.rotation);
    for (std::size_t i = 0; i < run.stages.size(); ++i) {
        auto& stage = *run.stages[i];
        auto prefix = composedName(i + 1, "");
        // As a source hands a frame over: stages that follow the size (texel steps) see it
        // first; the first stage turns the source's size itself.
        stage.setInputSize(i == 0 ? size : drawn, 0);
        stage.uniforms_.apply(*run.program, prefix);
        stage.bindExtraInputs(*run.program, run.size, prefix, run.region);
    }
}

void ComposedPass::finish(const Run& run, const Result<void>& status, const std::shared_ptr<Framebuffer>& output,
                          FrameTime time) {
    for (const auto& stage : run.stages) {
        stage->recordStatus(status);
        if (status) stage->frameFolded(time);
    }
    if (run.crop) run.crop->recordStatus(status);
    // After a failed draw the stages and crop have the status, but no frame goes to any target.
    if (!status) return;
    if (run.crop) {
        static_cast<Filter&>(*run.crop).frameDrawn(output, time);
    } else {
        run.stages.back()->frameDrawn(output, time);
    }
}

}  // namespace platform
