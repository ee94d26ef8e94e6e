#pragma once
// The checkout a program was built from, where the project's own files lie (the resources,
// the stand-in servers' scripts): $TAVO_SOURCE_DIR, else the folder CMake configured. Never
// looked for around the running program or in the working folder: a build folder may lie
// anywhere (`cmake -S . -B elsewhere`).

#include <filesystem>

namespace platform::paths {

std::filesystem::path sourceFolder();

}  // namespace platform::paths
