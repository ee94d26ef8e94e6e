/*
 * Turns two-plane camera frames into RGB framebuffers and passes them on. processFrame checks the
 * frame, uploads both planes into textures that are kept between frames, then draws once, either
 * with the plain conversion program or with a composed program that also covers stages following
 * the source. The GL work runs inside the context's sync, which also guards the textures and the
 * packing buffer. Both ways of drawing share the same uniforms and vertex setup, differing in the
 * name prefix, the output size and how the targets are told.
 */
#include "platform/gl/YuvFrameSource.h"

#include <algorithm>

#include "platform/gl/Filter.h"
#include "platform/gl/FramebufferCache.h"
#include "platform/gl/GLError.h"
#include "platform/gl/ImageRotation.h"
#include "platform/gl/TexelSampling.h"

namespace platform {

namespace {

// A LUMINANCE_ALPHA texel returns its first byte in r, g and b and its second in a, so .ra reads U
// and V. Subtracting 128/255 makes a grey pixel's chroma exactly zero.
const char* const kConversionFragmentShader = R"(
precision highp float;
varying vec2 textureCoordinate;
uniform sampler2D luminanceTexture;
uniform sampler2D chrominanceTexture;
uniform mat3 colorConversionMatrix;
uniform float lumaOffset;
void main() {
    vec3 yuv;
    yuv.x = texture2D(luminanceTexture, textureCoordinate).r - lumaOffset;
    yuv.yz = texture2D(chrominanceTexture, textureCoordinate).ra - vec2(128.0 / 255.0);
    gl_FragColor = vec4(colorConversionMatrix * yuv, 1.0);
}
)";

}  // namespace

// Derives the matrix from the red and blue luma weights; green's is what remains to 1. For video
// range, luma 235 gives (235 - 16) / 255 * 255 / 219 = 1, full white. For BT601 video, V adds 2 *
// 0.701 * 255 / 224, about 1.596, to red.
YuvConversion yuvConversion(YuvRange range, YuvMatrix matrix) {
    double kr = matrix == YuvMatrix::BT601 ? 0.299 : 0.2126;
    double kb = matrix == YuvMatrix::BT601 ? 0.114 : 0.0722;
    double kg = 1 - kr - kb;
    bool video = range == YuvRange::Video;
    double lumaScale = video ? 255.0 / 219.0 : 1.0;
    double chromaScale = video ? 255.0 / 224.0 : 1.0;
    double rv = 2 * (1 - kr) * chromaScale;
    double bu = 2 * (1 - kb) * chromaScale;
    // Green is what is left of luma once red and blue are taken out, hence the negative factors
    // divided by kg.
    double gu = -2 * kb * (1 - kb) / kg * chromaScale;
    double gv = -2 * kr * (1 - kr) / kg * chromaScale;
    auto f = [](double v) { return static_cast<float>(v); };
    // Columns: what Y, U and V each add to R, G, B.
    return {{f(lumaScale), f(lumaScale), f(lumaScale), 0, f(gu), f(bu), f(rv), f(gv), 0},
            video ? 16.0f / 255.0f : 0.0f};
}

YuvFrameSource::YuvFrameSource(std::shared_ptr<ProcessingContext> context, std::shared_ptr<GLProgram> program)
    : ImageOutput(std::move(context)),
      program_(std::move(program)),
      composed_(std::make_unique<ComposedPass>(kConversionFragmentShader)) {}

// The GL objects are released inside sync, before the members' own destructors run and find them
// empty.
YuvFrameSource::~YuvFrameSource() {
    context_->sync([&] {
        program_.reset();
        composed_.reset();
        luminance_.reset();
        chrominance_.reset();
    });
}

Result<std::shared_ptr<GLProgram>> YuvFrameSource::makeProgram(const std::shared_ptr<ProcessingContext>& context) {
    // A placeholder that the block below overwrites; sync returns only once the build is done, so
    // capturing by reference holds.
    Result<std::shared_ptr<GLProgram>> built = Error{};
    context->sync([&] {
        // The order of the names matters: processFrame feeds positions to attribute 0 and texture
        // coordinates to attribute 1.
        built =
            GLProgram::build(Filter::kVertexShader, kConversionFragmentShader, {"position", "inputTextureCoordinate"});
    });
    return built;
}

Result<std::shared_ptr<YuvFrameSource>> YuvFrameSource::make(std::shared_ptr<ProcessingContext> context) {
    auto built = makeProgram(context);
    if (!built) return built.error();
    return std::make_shared<YuvFrameSource>(std::move(context), std::move(*built));
}

bool YuvFrameSource::everyTargetWantsMonochrome() const {
    // Without this check a source with no targets would count as all monochrome.
    if (targets_.empty()) return false;
    for (const auto& link : targets_)
        if (!link.target->wantsMonochromeInput()) return false;
    return true;
}

Result<void> YuvFrameSource::upload(const NV12Frame& frame) {
    // Odd sizes round up, so a 5 × 3 frame has a 3 × 2 chroma plane and its last column and row
    // still have colour.
    GLSize chromaSize{(frame.size.width + 1) / 2, (frame.size.height + 1) / 2};
    auto plane = [&](std::shared_ptr<Framebuffer>& texture, GLSize size, GLenum format, int channels,
                     const std::uint8_t* bytes, int stride) -> Result<void> {
        // A change of frame size replaces the texture; otherwise the old one is reused.
        bool made = !texture || texture->size() != size;
        if (made) {
            TextureOptions options;
            options.internalFormat = options.format = format;
            // Chroma is taken per 2 × 2 block, as the planes were sampled, not blurred across.
            if (channels == 2) options.minFilter = options.magFilter = GL_NEAREST;
            auto fresh = Framebuffer::make(context_, size, options, true);
            if (!fresh) return fresh.error();
            texture = std::move(*fresh);
        }
        int rowBytes = size.width * channels;
        const std::uint8_t* pixels = bytes;
        // Rows with padding are first copied tightly together, as the upload passes no row length.
        // A 6-pixel luma row with stride 8 leaves 2 bytes behind per row. Both planes can share
        // the buffer because GL has read the pixels by the time the upload call returns.
        if (stride != rowBytes) {
            packed_.resize(static_cast<std::size_t>(rowBytes) * size.height);
            for (int row = 0; row < size.height; ++row)
                std::copy_n(bytes + static_cast<std::size_t>(row) * stride, rowBytes, &packed_[row * rowBytes]);
            pixels = packed_.data();
        }
        glBindTexture(GL_TEXTURE_2D, texture->texture());
        // The storage is made once per frame size; later frames only replace the texels.
        if (made) {
            glTexImage2D(GL_TEXTURE_2D, 0, format, size.width, size.height, 0, format, GL_UNSIGNED_BYTE, pixels);
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width, size.height, format, GL_UNSIGNED_BYTE, pixels);
        }
        auto status = checkGLError("uploading a frame plane");
        if (!status && made) texture.reset();  // no storage: the next frame makes it again
        return status;
    };
    // The luminance plane goes first, and its failure leaves the chrominance texture untouched.
    if (auto status = plane(luminance_, frame.size, GL_LUMINANCE, 1, frame.luma, frame.lumaStride); !status)
        return status;
    return plane(chrominance_, chromaSize, GL_LUMINANCE_ALPHA, 2, frame.chroma, frame.chromaStride);
}

// Refuses a frame whose strides are shorter than its rows, since the upload would read past them.
// A width of 5 needs a chroma stride of at least 6: three U, V pairs. The plain program is
// required even when a composed run ends up drawing the frame.
Result<void> YuvFrameSource::processFrame(const NV12Frame& frame, YuvRange range, YuvMatrix matrix, FrameTime time) {
    if (frame.size.empty() || !frame.luma || !frame.chroma || frame.lumaStride < frame.size.width ||
        frame.chromaStride < (frame.size.width + 1) / 2 * 2)
        return glFailure("malformed NV12 frame");
    if (!program_) return glFailure("no conversion program");
    Result<void> status;
    context_->sync([&] {
        if (status = upload(frame); !status) return;
        // Stages wanting monochrome never fold, so a composed run always starts from colour.
        auto run = composed_->runFor(targets_, frame.size);
        foldedStages_ = run ? run->foldedCount() : 0;
        // A run whose first stage turns the frame is drawn turned, at the turned size, or only
        // the region a crop after it keeps, at the crop's size.
        GLSize drawn = run ? run->size : frame.size;
        auto coordinates = run ? run->sourceCoordinates() : textureCoordinatesFor(ImageRotation::None);
        auto fetched = context_->framebufferCache().fetch(drawn);
        if (!fetched) {
            status = fetched.error();
            return;
        }
        auto output = std::move(*fetched);
        bool monochrome = everyTargetWantsMonochrome();
        auto conversion = yuvConversion(range, matrix);
        // The luma scale goes into all three rows of the first column and the chroma columns
        // become zero, so R, G and B come out equal.
        if (monochrome)
            conversion.matrix = {conversion.matrix[0], conversion.matrix[0], conversion.matrix[0], 0, 0, 0, 0, 0, 0};
        auto& program = run ? *run->program : *program_;
        // In a composed program the conversion's uniforms carry a prefix; the plain program uses
        // the bare names.
        std::string prefix = run ? run->sourcePrefix : "";
        output->activate();
        program.use();
        glActiveTexture(GL_TEXTURE4);
        // The luminance plane is read texel for texel; the chroma keeps its nearest filtering.
        luminance_->bindForSampling(
            program.samplesAtPassedCoordinate(prefix + "luminanceTexture", "inputTextureCoordinate") &&
            mapsTexelToTexel(coordinates, frame.size, drawn));
        glUniform1i(program.uniform(prefix + "luminanceTexture"), 4);
        glActiveTexture(GL_TEXTURE5);
        chrominance_->bindForSampling(false);
        glUniform1i(program.uniform(prefix + "chrominanceTexture"), 5);
        glUniformMatrix3fv(program.uniform(prefix + "colorConversionMatrix"), 1, GL_FALSE, conversion.matrix.data());
        glUniform1f(program.uniform(prefix + "lumaOffset"), conversion.lumaOffset);
        if (run) ComposedPass::bindStages(*run, frame.size);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, fullFrameVertices().data());
        glEnableVertexAttribArray(1);
        // The pointer refers to the local array itself, so coordinates has to stay alive until the
        // draw below.
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, coordinates.data());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        status = checkGLError("converting a frame");
        // Targets learn whether the frame is grey before it reaches them, and only if the draw
        // succeeded.
        if (status)
            for (const auto& link : targets_) link.target->setCurrentlyReceivingMonochromeInput(monochrome);
        if (run) {
            // A composed run is finished even after a failed draw, with the status passed along;
            // the plain path simply tells no target.
            ComposedPass::finish(*run, status, output, time);
        } else if (status) {
            informTargets(output, frame.size, time);
        }
        // Reached on success and on a failed draw alike, so the fetched framebuffer gives up this
        // function's lock either way.
        output->unlock();
    });
    return status;
}

}  // namespace platform
