/*
 * Splits a failed program build into its link, fragment and vertex logs and writes each as its own
 * error line, in that order. All three lines are written, whichever step failed.
 */
#include "app/recording/ProgramBuildLog.h"

#include "app/recording/CaptureTexts.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/gl/GLProgram.h"

namespace tavo {

void logProgramBuildFailure(const platform::Error& failure) {
    const auto logs = platform::GLProgram::buildLogs(failure);
    auto line = [](std::string_view format, const std::string& log) {
        platform::logError(capture::kLogArea, platform::replacingAll(format, "%@", log));
    };
    line(capture::kProgramLinkLog, logs.program);
    line(capture::kFragmentShaderCompileLog, logs.fragmentShader);
    line(capture::kVertexShaderCompileLog, logs.vertexShader);
}

}  // namespace tavo
