#pragma once
// Several passes drawn as one: the fragment shaders of a run of stages, each of which reads
// the one before only at the coordinate the vertex stage passes through, become one shader in
// which a stage's read of its input calls the previous stage's code for the same pixel instead
// of sampling a framebuffer. Each stage's own names (uniforms, functions, globals) get a
// prefix of their own (composedName), so stages cannot clash and keep their uniforms apart.
// Between stages the colour is clamped and rounded to 8 bits as the framebuffer between two
// separate passes would store it, so the composed pass draws the same bytes as the separate
// ones, only without writing and reading each frame in between.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The sampler through which every stage after the first reads its input, and the varying it
// reads it at.
inline constexpr std::string_view kComposedInputSampler = "inputImageTexture";
inline constexpr std::string_view kComposedInputVarying = "textureCoordinate";

// The name a stage's own `name` has in the composed shader.
std::string composedName(std::size_t stage, std::string_view name);

// One fragment shader drawing `stages` in order: the first reads what it likes, every later one
// reads its input only as texture2D(inputImageTexture, textureCoordinate). Varyings keep their
// names and are shared. None when a shader is beyond what can be rewritten safely (macros,
// structures, a built-in of its own, the input read any other way, built-in variables other
// than gl_FragColor and gl_FragCoord): such runs are drawn pass by pass.
std::optional<std::string> composeFragmentShaders(const std::vector<std::string_view>& stages);

// Whether a shader uses `varying` only to read `sampler` there (and to declare it): such a
// stage draws the same whatever coordinate a run's first stage was turned to, or whatever
// region of the frame the run is drawn for.
bool readsCoordinateOnlyAsInput(std::string_view shader, std::string_view sampler = kComposedInputSampler,
                                std::string_view varying = kComposedInputVarying);

}  // namespace platform
