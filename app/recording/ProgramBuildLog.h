#pragma once
// The log lines of a GPU program that would not build: the program's link log and the
// fragment and vertex shaders' compile logs, as the capture source and the writer write them.

#include "platform/foundation/Error.h"

namespace tavo {

void logProgramBuildFailure(const platform::Error& failure);

}  // namespace tavo
