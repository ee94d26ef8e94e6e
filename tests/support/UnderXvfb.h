#pragma once
// Tests that need a real window run their own binary again, filtered to themselves,
// inside a virtual X display (xvfb-run, installed by scripts/install-deps).

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tavo::testing {

inline bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Whether this process is the run inside the virtual display.
inline bool underXvfb() { return std::getenv("TAVO_UNDER_XVFB") != nullptr; }

// Runs the tests of this binary matching `filter` again inside a virtual X display of
// `screen` pixels; their exit status (0 when they passed).
inline int runUnderXvfb(const std::string& filter, const std::string& screen = "800x1200") {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "TAVO_UNDER_XVFB=1 xvfb-run -a -s '-screen 0 " + screen + "x24' " + self +
                                " --gtest_filter=" + filter + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

}  // namespace tavo::testing
