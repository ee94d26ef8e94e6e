/*
 * Turns GL's error flags into Error values of the "gl" domain, with checkGLError using glErrorName
 * for the message text.
 */
#include "platform/gl/GLError.h"

#include <cstdio>

namespace platform {

std::string glErrorName(GLenum code) {
    switch (code) {
        case GL_NO_ERROR: return "GL_NO_ERROR";
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default:
            return "GL error 0x" + [&] {
                char buffer[16];
                // At least four hex digits, so an unlisted 0x0503 reads "GL error 0x0503".
                std::snprintf(buffer, sizeof buffer, "%04X", code);
                return std::string(buffer);
            }();
    }
}

Result<void> checkGLError(std::string_view what) {
    GLenum first = glGetError();
    if (first == GL_NO_ERROR) return {};
    // GL keeps one flag per kind of error: drain them so the next check starts clean.
    while (glGetError() != GL_NO_ERROR) {}
    // The message joins the caller's words and the name, as in "building a program:
    // GL_INVALID_VALUE"; errors after the first are dropped.
    return Error{"gl", static_cast<std::int64_t>(first), std::string(what) + ": " + glErrorName(first)};
}

Error glFailure(std::string message) { return Error{"gl", 0, std::move(message)}; }

}  // namespace platform
