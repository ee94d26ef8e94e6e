#include "platform/gl/ComposedPass.h"

#include "platform/foundation/Log.h"
#include "platform/gl/ShaderComposition.h"

namespace platform {

ComposedPass::ComposedPass(std::string sourceFragmentShader) : sourceShader_(std::move(sourceFragmentShader)) {}

std::optional<ComposedPass::Run> ComposedPass::runFor(const std::vector<ImageOutput::Link>& targets, GLSize size) {
    std::vector<std::shared_ptr<Filter>> stages;
    const auto* links = &targets;
    auto rotation = ImageRotation::None;
    GLSize stageSize = size;  // what the next stage is handed
    while (links->size() == 1) {
        const auto& link = links->front();
        auto stage = std::dynamic_pointer_cast<Filter>(link.target);
        if (!stage || !stage->foldableInput(stageSize, link.textureIndex)) break;
        if (stages.empty()) {
            rotation = stage->inputRotation_;
            stageSize = rotatedSize(size, rotation);
        } else if (stage->inputRotation_ != ImageRotation::None ||
                   (rotation != ImageRotation::None && !readsCoordinateOnlyAsInput(stage->program_->fragmentShader()))) {
            break;
        }
        stages.push_back(stage);
        // A stage with inputs of its own beyond the frame (a blend's sticker) ends the run: its
        // vertex stage is the one the composed program is drawn with.
        if (stage->vertexShader_ != Filter::kVertexShader) break;
        links = &stage->targets_;
    }
    if (stages.empty()) return std::nullopt;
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
    stages.resize(cachedLength_);
    return Run{std::move(stages), cachedProgram_, composedName(0, ""), rotation};
}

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
        stage.bindExtraInputs(*run.program, drawn, prefix);
    }
}

void ComposedPass::finish(const Run& run, const Result<void>& status, const std::shared_ptr<Framebuffer>& output,
                          FrameTime time) {
    for (const auto& stage : run.stages) {
        stage->recordStatus(status);
        if (status) stage->frameFolded(time);
    }
    if (status) run.stages.back()->frameDrawn(output, time);
}

}  // namespace platform
