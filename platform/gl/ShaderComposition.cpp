/*
 * Joins the fragment programs of successive stages into one program, so that a later stage calls
 * the earlier one where it would have read its output from a texture. `composeFragmentShaders`
 * runs a StageRewriter over each source in order; the rewriter gives names a stage prefix, drops
 * repeated varyings and replaces input reads by calls. The set of varyings is shared by all
 * stages, so they must be handled first to last. Whatever cannot be rewritten token by token
 * yields no program at all. `readsCoordinateOnlyAsInput` is a separate check on how a shader uses
 * one varying.
 */
#include "platform/gl/ShaderComposition.h"

#include <cctype>
#include <set>

#include "platform/gl/TexelSampling.h"

namespace platform {

namespace {

// The language's own words and the built-in functions: never renamed.
const std::set<std::string_view, std::less<>> kBuiltInNames = {"attribute",
                                                               "const",
                                                               "uniform",
                                                               "varying",
                                                               "break",
                                                               "continue",
                                                               "do",
                                                               "for",
                                                               "while",
                                                               "if",
                                                               "else",
                                                               "in",
                                                               "out",
                                                               "inout",
                                                               "float",
                                                               "int",
                                                               "void",
                                                               "bool",
                                                               "true",
                                                               "false",
                                                               "lowp",
                                                               "mediump",
                                                               "highp",
                                                               "precision",
                                                               "invariant",
                                                               "discard",
                                                               "return",
                                                               "mat2",
                                                               "mat3",
                                                               "mat4",
                                                               "vec2",
                                                               "vec3",
                                                               "vec4",
                                                               "ivec2",
                                                               "ivec3",
                                                               "ivec4",
                                                               "bvec2",
                                                               "bvec3",
                                                               "bvec4",
                                                               "sampler2D",
                                                               "samplerCube",
                                                               "struct",
                                                               "radians",
                                                               "degrees",
                                                               "sin",
                                                               "cos",
                                                               "tan",
                                                               "asin",
                                                               "acos",
                                                               "atan",
                                                               "pow",
                                                               "exp",
                                                               "log",
                                                               "exp2",
                                                               "log2",
                                                               "sqrt",
                                                               "inversesqrt",
                                                               "abs",
                                                               "sign",
                                                               "floor",
                                                               "ceil",
                                                               "fract",
                                                               "mod",
                                                               "min",
                                                               "max",
                                                               "clamp",
                                                               "mix",
                                                               "step",
                                                               "smoothstep",
                                                               "length",
                                                               "distance",
                                                               "dot",
                                                               "cross",
                                                               "normalize",
                                                               "faceforward",
                                                               "reflect",
                                                               "refract",
                                                               "matrixCompMult",
                                                               "lessThan",
                                                               "lessThanEqual",
                                                               "greaterThan",
                                                               "greaterThanEqual",
                                                               "equal",
                                                               "notEqual",
                                                               "any",
                                                               "all",
                                                               "not",
                                                               "texture2D",
                                                               "texture2DProj",
                                                               "texture2DLod",
                                                               "texture2DProjLod",
                                                               "textureCube",
                                                               "textureCubeLod"};

// Only the first character is looked at, which is enough to tell a word from a number or a symbol.
// The cast is needed because std::isalpha is undefined for negative char values.
bool isIdentifier(std::string_view token) {
    return !token.empty() && (std::isalpha(static_cast<unsigned char>(token[0])) || token[0] == '_');
}

// One stage's source rewritten token by token; the text between tokens is kept as it was.
class StageRewriter {
public:
    // The tokens are views into `source`, so its text must outlive the rewriter.
    StageRewriter(std::size_t stage, std::string_view source, std::set<std::string, std::less<>>& varyings)
        : stage_(stage), source_(source), tokens_(shaderTokens(source)), varyings_(varyings) {}

    // Walks the tokens once, copying the source across with replacements, and returns nothing as
    // soon as it meets a construct it can't handle. It moves the text out at the end, so it is
    // meant for one call per object. A refusal may leave new names in the shared set, which is
    // harmless because the caller then gives up the whole composition.
    std::optional<std::string> rewrite() {
        if (hasMacros(tokens_)) return std::nullopt;
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            auto token = tokens_[i];
            // Directives would need a preprocessor. Struct fields would be renamed where they are
            // declared but not where they are used after a dot.
            if (token == "#" || token == "struct") return std::nullopt;
            if (token == "varying") {
                // A result equal to `i` means the declaration stays. The loop then walks on
                // through it, and its names pass unchanged because they are now in `varyings_`.
                auto end = varyingDeclarationEnd(i);
                if (!end) return std::nullopt;
                if (*end != i) {
                    replace(i, *end, "");  // declared by an earlier stage
                    i = *end;
                }
                continue;
            }
            // In stage 1 the six tokens of the read become `t0_output()`. The index moves on by
            // five and the loop's own increment steps past the closing bracket. This test must
            // come before the renaming, which would otherwise see the sampler on its own and
            // refuse.
            if (stage_ > 0 && isInputRead(i)) {
                replace(i, i + 5, "t" + std::to_string(stage_ - 1) + "_output()");
                i += 5;
                continue;
            }
            // Names after a dot are swizzles or fields, and varyings keep one name across stages
            // because they must match the vertex program.
            if (!isIdentifier(token) || (i > 0 && tokens_[i - 1] == ".") || kBuiltInNames.contains(token) ||
                varyings_.contains(token))
                continue;
            // Any other use of the input in a later stage, such as a read at a shifted coordinate,
            // needs pixels other than the current one. A call to the previous stage can't supply
            // them, so composition is refused. The sampler's declaration itself is let through and
            // renamed.
            if (stage_ > 0 && token == kComposedInputSampler && !isUniformDeclaration(i)) return std::nullopt;
            // Each stage writes its colour to a global of its own, so the next stage can pick it
            // up.
            if (token == "gl_FragColor") {
                replace(i, i, "t" + std::to_string(stage_) + "_colour");
            } else if (token.starts_with("gl_")) {
                // gl_FragCoord has the same meaning in every stage of the joined program. Other
                // built-in variables, gl_FragData for example, are refused.
                if (token != "gl_FragCoord") return std::nullopt;
            } else {
                // Functions, uniforms, globals and locals all get the prefix, so two stages may
                // both define `main` or a uniform called `scale` without a clash.
                replace(i, i, composedName(stage_, token));
            }
        }
        // The text after the last replacement has not been copied yet.
        text_.append(source_.substr(copied_));
        return std::move(text_);
    }

private:
    // Replaces tokens first..last (inclusive) by `with`.
    void replace(std::size_t first, std::size_t last, std::string_view with) {
        // Copies the untouched text before `first`, then skips the replaced tokens. Replacements
        // must therefore come in ascending order without overlap, or the length here would wrap
        // around.
        text_.append(source_.substr(copied_, offset(first) - copied_));
        text_.append(with);
        copied_ = offset(last) + tokens_[last].size();
    }

    std::size_t offset(std::size_t token) const {
        // The subtraction is valid only because every token points into `source_`.
        return static_cast<std::size_t>(tokens_[token].data() - source_.data());
    }

    // texture2D(inputImageTexture, textureCoordinate) starting at token i.
    bool isInputRead(std::size_t i) const {
        // The bound is tested first, so a source that ends in the middle of the pattern is not
        // read past its end.
        return i + 5 < tokens_.size() && tokens_[i] == "texture2D" && tokens_[i + 1] == "(" &&
               tokens_[i + 2] == kComposedInputSampler && tokens_[i + 3] == "," &&
               tokens_[i + 4] == kComposedInputVarying && tokens_[i + 5] == ")";
    }

    bool isUniformDeclaration(std::size_t i) const {
        // Three tokens back is enough for `uniform lowp sampler2D name`. A sampler further along a
        // comma-separated list is not recognised, and in a later stage that ends in refusal.
        for (std::size_t back = 1; back <= 3 && back <= i; ++back)
            if (tokens_[i - back] == "uniform") return true;
        return false;
    }

    // A varying declaration starting at token i: its last token (the ';') when an earlier stage
    // declared none of its names, in which case they are noted; i itself when an earlier stage
    // declared them all. None for a mix.
    std::optional<std::size_t> varyingDeclarationEnd(std::size_t i) {
        std::size_t end = i;
        while (end < tokens_.size() && tokens_[end] != ";") ++end;
        // A declaration without its semicolon can't be delimited.
        if (end == tokens_.size()) return std::nullopt;
        std::vector<std::string_view> names;
        // Dropping the built-in words leaves out precision qualifiers and types: `varying highp
        // vec2 a, b;` yields `a` and `b`.
        for (std::size_t k = i + 1; k < end; ++k)
            if (isIdentifier(tokens_[k]) && !kBuiltInNames.contains(tokens_[k])) names.push_back(tokens_[k]);
        std::size_t known = 0;
        for (auto name : names) known += varyings_.contains(name) ? 1 : 0;
        // When every name is known, the position of the semicolon is returned and `rewrite`
        // removes the whole declaration, since the joined program may declare each varying only
        // once.
        if (known == names.size()) return end;
        // Some names known and others new would mean splitting the declaration, so the stage is
        // refused.
        if (known != 0) return std::nullopt;
        // With only new names, they are recorded for later stages and `i` tells `rewrite` to keep
        // the text.
        for (auto name : names) varyings_.emplace(name);
        return i;
    }

    std::size_t stage_;
    std::string_view source_;
    std::vector<std::string_view> tokens_;
    // Owned by `composeFragmentShaders` and carried from one stage to the next.
    std::set<std::string, std::less<>>& varyings_;
    std::string text_;
    // Position in `source_` of the first character not yet copied to `text_` or replaced.
    std::size_t copied_ = 0;
};

}  // namespace

// True when the varying occurs solely in its declaration and as the plain coordinate of a
// two-argument read of `sampler`, and also when it does not occur at all. The check is strict on
// form: with `varying highp vec2 v`, the word two tokens before `v` is `highp`, so the answer is
// false.
bool readsCoordinateOnlyAsInput(std::string_view shader, std::string_view sampler, std::string_view varying) {
    auto tokens = shaderTokens(shader);
    if (hasMacros(tokens)) return false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != varying) continue;
        bool declared = i >= 2 && tokens[i - 2] == "varying";
        // The closing bracket right after the varying rules out `v + offset` as well as a third
        // bias argument.
        bool read = i >= 4 && tokens[i - 4] == "texture2D" && tokens[i - 3] == "(" && tokens[i - 2] == sampler &&
                    tokens[i - 1] == "," && i + 1 < tokens.size() && tokens[i + 1] == ")";
        if (!declared && !read) return false;
    }
    return true;
}

// Stage 2 and `radius` give `s2_radius`. The calls built below use the same function as the
// rewriter, so definitions and calls agree.
std::string composedName(std::size_t stage, std::string_view name) {
    return "s" + std::to_string(stage) + "_" + std::string(name);
}

// Returns nothing for an empty list or when any stage is refused. A single stage is still renamed
// and called from a new `main`.
std::optional<std::string> composeFragmentShaders(const std::vector<std::string_view>& stages) {
    if (stages.empty()) return std::nullopt;
    std::set<std::string, std::less<>> varyings;
    std::string composed;
    for (std::size_t stage = 0; stage < stages.size(); ++stage) {
        // Stages go in order because GLSL needs a function declared before its use: `t0_output`
        // has to stand ahead of stage 1.
        auto rewritten = StageRewriter(stage, stages[stage], varyings).rewrite();
        if (!rewritten) return std::nullopt;
        auto tag = std::to_string(stage);
        // The colour global precedes the stage's text, which assigns to it. In the output function
        // that follows, a channel of 0.5 becomes floor(128.0) / 255, about 0.502. Each call of
        // that function runs the stage again, so a stage that reads its input twice computes the
        // earlier one twice.
        composed += "highp vec4 t" + tag + "_colour;\n" + *rewritten + "\n";
        // What the framebuffer between two separate passes would hold: clamped, 8 bits a channel.
        if (stage + 1 < stages.size())
            composed += "highp vec4 t" + tag + "_output() {\n    " + composedName(stage, "main") +
                        "();\n    return floor(clamp(t" + tag + "_colour, 0.0, 1.0) * 255.0 + 0.5) / 255.0;\n}\n";
    }
    // The last stage gets no output function: its colour goes to gl_FragColor unrounded, and the
    // real framebuffer does the conversion. The subtraction can't wrap, as an empty list has
    // already returned.
    auto last = std::to_string(stages.size() - 1);
    composed += "void main() {\n    " + composedName(stages.size() - 1, "main") + "();\n    gl_FragColor = t" + last +
                "_colour;\n}\n";
    return composed;
}

}  // namespace platform
