#pragma once
// A source's pass with the stages after it folded in. Where each stage is the sole target of
// the one before and reads it only at the coordinate the vertex stage passes through (colour
// filters, a blend over a still sticker), the frame need not be written to a framebuffer and
// read back per stage: one program made from the source's and the stages' fragment shaders
// (see ShaderComposition.h) draws them all, and the last stage's targets get its frame as if
// each stage had drawn its own. A stage that samples neighbours or draws otherwise ends the
// run and draws its own pass from there, as do shaders the composition cannot rewrite.
// The first stage may turn the source's frame (a camera's frames turned upright): the pass
// then reads the source at the turned coordinates, and every later stage must be upright and
// use the shared coordinate only to read its input, so that it draws what it would alone.
// A crop that is the sole target of the run's last stage is drawn in the pass too, when every
// stage of the run reads its inputs only at the coordinates passed through and knows nothing
// of the pixel grid: the pass then draws only the crop's region, at the size the crop would
// draw it, so a frame that is cropped (and scaled for a read-back) costs one pass, not three.
// Processing queue only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gl/CropFilter.h"
#include "platform/gl/Filter.h"

namespace platform {

class ComposedPass {
public:
    // The stages folded into one frame's pass and the program drawing them.
    struct Run {
        std::vector<std::shared_ptr<Filter>> stages;
        std::shared_ptr<GLProgram> program;
        // The names of the source's own uniforms begin with this in the program.
        std::string sourcePrefix;
        // The first stage's turn of the source's frame: the pass reads the source at the
        // coordinates of this turn and is drawn at the turned size.
        ImageRotation rotation = ImageRotation::None;
        // The crop drawn as the run's region (none: the whole frame), its region for this frame,
        // and the size the pass is drawn at.
        std::shared_ptr<CropFilter> crop;
        CropRegion region;
        GLSize size;

        // Where the pass reads the source's frame.
        TextureCoordinates sourceCoordinates() const;
        // The stages drawn, the crop included.
        int foldedCount() const { return static_cast<int>(stages.size()) + (crop ? 1 : 0); }
    };

    // `sourceFragmentShader` is the source's own, drawn with Filter::kVertexShader's varyings.
    explicit ComposedPass(std::string sourceFragmentShader);

    // The run the next frame of `size` can take from a source with `targets`, or none when not
    // even the first target folds.
    std::optional<Run> runFor(const std::vector<ImageOutput::Link>& targets, GLSize size);
    // Sets the stages' uniforms and extra inputs for a draw from a source frame of `size` (the
    // pass is drawn at the run's size) with the run's program in use.
    static void bindStages(const Run& run, GLSize size);
    // After the draw: each stage's status, and `output` handed on by the last stage.
    static void finish(const Run& run, const Result<void>& status, const std::shared_ptr<Framebuffer>& output,
                       FrameTime time);

private:
    // Takes in the crop after the run's last stage, where it may be drawn as the run's region.
    static void foldCropAfter(Run& run);
    // Whether `stage` draws a region of its frame as it draws the whole: it reads its inputs only
    // at the coordinates passed through, and not gl_FragCoord.
    static bool drawsAnyRegion(const Filter& stage);
    bool matchesCache(const std::vector<std::shared_ptr<Filter>>& stages) const;
    // The program drawing the source and `stages`, or null when they do not compose.
    std::shared_ptr<GLProgram> compose(const std::vector<std::shared_ptr<Filter>>& stages) const;

    std::string sourceShader_;
    // The last run's stage programs, and what was made of them (null when they did not compose).
    std::vector<std::weak_ptr<GLProgram>> cachedStages_;
    std::shared_ptr<GLProgram> cachedProgram_;
    std::size_t cachedLength_ = 0;  // of the run the program draws
};

}  // namespace platform
