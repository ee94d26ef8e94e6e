#pragma once
// GL failures as values of the "gl" domain: the code is the GL or EGL error number.

#include <GLES2/gl2.h>

#include <string>
#include <string_view>

#include "platform/foundation/Error.h"

namespace platform {

// The symbolic name of a GL error code ("GL_INVALID_ENUM"), for the log.
std::string glErrorName(GLenum code);

// Takes every pending GL error; fails with the first one and what was being done.
Result<void> checkGLError(std::string_view what);

// A "gl" domain error with a code of 0: a failure that GL itself did not flag (a shader log).
Error glFailure(std::string message);

}  // namespace platform
