/*
 * Decides from shader source and corner coordinates whether a pass merely copies texel positions.
 * Both shader checks split the sources into tokens, give up on macros, and then match short fixed
 * token patterns instead of parsing GLSL. A pattern that does not match counts as no, so an
 * unusual spelling costs speed and not correctness. mapsTexelToTexel answers the geometric half of
 * the question, and a caller needs both halves before it changes the filtering.
 */
#include "platform/gl/TexelSampling.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The views point into `source`, so its text must outlive the list.
std::vector<std::string_view> shaderTokens(std::string_view source) {
    std::vector<std::string_view> list;
    // The cast matters: the cctype functions are undefined for negative char values.
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
    std::size_t i = 0;
    while (i < source.size()) {
        char c = source[i];
        if (source.substr(i, 2) == "//") {
            // Leaves i on the newline, which the whitespace branch then skips.
            i = source.find('\n', i);
            if (i == std::string_view::npos) break;
        } else if (source.substr(i, 2) == "/*") {
            i = source.find("*/", i + 2);
            if (i == std::string_view::npos) break;
            i += 2;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            // The dot is not part of an identifier, so `a.xy` becomes "a", ".", "xy", the form
            // assignedOnceFrom looks for. In a number it is kept: "1.0" is one token.
            std::size_t end = i;
            while (end < source.size() && (std::isalnum(static_cast<unsigned char>(source[end])) || source[end] == '_'))
                ++end;
            list.push_back(source.substr(i, end - i));
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t end = i;
            while (end < source.size() && word(source[end])) ++end;
            list.push_back(source.substr(i, end - i));
            i = end;
        } else {
            list.push_back(source.substr(i, 1));
            ++i;
        }
    }
    return list;
}

bool hasMacros(const std::vector<std::string_view>& list) {
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list.
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        if ((list[i] == "#" && list[i + 1] == "define") || (list[i] == "vec4" && list[i + 1] == "texture2D"))
            return true;
    return false;
}

namespace {

// Tells a declaration from a use, so that the scans below can pass over it. The test back <= at
// stops the index from running below zero.
bool declared(const std::vector<std::string_view>& list, std::size_t at) {
    // `uniform [precision] sampler2D name` or `varying [precision] vec2 name`.
    for (std::size_t back = 1; back <= 3 && back <= at; ++back)
        if (list[at - back] == "uniform" || list[at - back] == "varying") return true;
    return false;
}

// The varying every read of `sampler` uses, when all use the same one unchanged.
std::optional<std::string_view> samplingVarying(const std::vector<std::string_view>& list, std::string_view sampler) {
    std::optional<std::string_view> varying;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] != sampler || declared(list, i)) continue;
        // The token after the coordinate must be the closing bracket, so `v + offset` and `v.yx`
        // are refused, as is handing the sampler to a helper function.
        bool read = i >= 2 && list[i - 2] == "texture2D" && list[i - 1] == "(" && i + 3 < list.size() &&
                    list[i + 1] == "," && list[i + 3] == ")";
        if (!read || (varying && *varying != list[i + 2])) return std::nullopt;
        varying = list[i + 2];
    }
    // Still empty when the sampler is never read, which callers take as no.
    return varying;
}

// Whether `name` is set exactly once, as `name = value;` or `name = value.xy;` (or .st).
bool assignedOnceFrom(const std::vector<std::string_view>& list, std::string_view name, std::string_view value) {
    int assignments = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Any other mention of the name has to be the full assignment. `gl_Position.x = ...` or a
        // later read therefore fails here, not just a second assignment.
        if (list[i] != name || declared(list, i)) continue;
        if (i + 2 >= list.size() || list[i + 1] != "=" || list[i + 2] != value) return false;
        // For `v = a.xy;` end starts at the dot, moves two tokens on and lands on the semicolon.
        // With `.yx` it stays at the dot and the test below fails.
        std::size_t end = i + 3;
        if (end + 1 < list.size() && list[end] == "." && (list[end + 1] == "xy" || list[end + 1] == "st")) end += 2;
        if (end >= list.size() || list[end] != ";") return false;
        ++assignments;
    }
    return assignments == 1;
}

}  // namespace

bool samplesAtPassedCoordinate(std::string_view vertexShader, std::string_view fragmentShader, std::string_view sampler,
                               std::string_view attribute) {
    auto fragment = shaderTokens(fragmentShader);
    auto vertex = shaderTokens(vertexShader);
    if (hasMacros(fragment) || hasMacros(vertex)) return false;
    auto varying = samplingVarying(fragment, sampler);
    // The varying found in the fragment shader is the name looked up in the vertex shader, which
    // ties the two stages together.
    return varying && assignedOnceFrom(vertex, *varying, attribute) &&
           assignedOnceFrom(vertex, "gl_Position", "position");
}

bool writesEveryPixel(std::string_view vertexShader, std::string_view fragmentShader) {
    auto fragment = shaderTokens(fragmentShader);
    auto vertex = shaderTokens(vertexShader);
    return !hasMacros(fragment) && !hasMacros(vertex) &&
           std::find(fragment.begin(), fragment.end(), "discard") == fragment.end() &&
           assignedOnceFrom(vertex, "gl_Position", "position");
}

// The coordinates are four (s, t) pairs in strip order. Exact comparison works because any value
// other than 0 or 1 is refused first.
bool mapsTexelToTexel(const TextureCoordinates& coordinates, GLSize input, GLSize output) {
    for (GLfloat value : coordinates)
        if (value != 0 && value != 1) return false;
    // The fourth corner completes the parallelogram of the other three, or the two triangles bend.
    if (coordinates[6] != coordinates[2] + coordinates[4] - coordinates[0] ||
        coordinates[7] != coordinates[3] + coordinates[5] - coordinates[1])
        return false;
    // Vertices 0 and 1 differ in x on screen, vertices 0 and 2 in y.
    bool xFollowsS = coordinates[0] != coordinates[2] && coordinates[1] == coordinates[3];
    bool xFollowsT = coordinates[1] != coordinates[3] && coordinates[0] == coordinates[2];
    bool yFollowsT = coordinates[1] != coordinates[5] && coordinates[0] == coordinates[4];
    bool yFollowsS = coordinates[0] != coordinates[4] && coordinates[1] == coordinates[5];
    if (xFollowsS && yFollowsT) return output == input;
    // A quarter turn swaps the sides: corners (0,1), (0,0), (1,1), (1,0) fit a 640 × 480 input to
    // a 480 × 640 output.
    if (xFollowsT && yFollowsS) return output == GLSize{input.height, input.width};
    // Reached when neighbouring corners coincide or lie diagonally, so no axis follows another.
    return false;
}

}  // namespace platform
