#pragma once
// When a pass reads its input texel for texel (the same size, at most turned or flipped) and
// its shader samples at the coordinate the vertex stage passes through, every read lands on
// a texel centre, where linear filtering gives exactly that texel. Nearest filtering gives
// the same picture there at a fraction of the cost on a software rasteriser, so the stages
// switch to it for such passes and keep the texture's own filtering everywhere else.

#include <string_view>
#include <vector>

#include "platform/gl/ImageRotation.h"

namespace platform {

// Identifiers, numbers and single punctuation characters of GLSL source, comments left out;
// each a view into `source`.
std::vector<std::string_view> shaderTokens(std::string_view source);
// Macros, and a texture2D of the shader's own hiding the built-in, can change what a read means.
bool hasMacros(const std::vector<std::string_view>& tokens);

// Whether the fragment shader reads `sampler` only as texture2D(sampler, v), where the vertex
// shader sets the varying v once, straight from `attribute`, and leaves the position as it is.
// Unsure (macros, helper functions, computed coordinates) counts as no.
bool samplesAtPassedCoordinate(std::string_view vertexShader, std::string_view fragmentShader, std::string_view sampler,
                               std::string_view attribute);

// Whether a full-frame strip drawn with these shaders writes every pixel: the vertex shader
// leaves the position as it is and the fragment shader discards nothing.
bool writesEveryPixel(std::string_view vertexShader, std::string_view fragmentShader);

// Whether drawing the full frame of `output` with `coordinates` into an input of `input`
// puts every output pixel centre on an input texel centre.
bool mapsTexelToTexel(const TextureCoordinates& coordinates, GLSize input, GLSize output);

}  // namespace platform
