#pragma once
// Tests that need a real window run their own binary again, filtered to themselves,
// inside a virtual X display (Xvfb, installed by scripts/install-deps).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace tavo::testing {

inline bool haveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// Whether this process is the run inside the virtual display.
inline bool underXvfb() { return std::getenv("TAVO_UNDER_XVFB") != nullptr; }

// Runs `command` inside a virtual X display of `screen` pixels. When it fails, the failure
// carries what it printed (a test's failed checks, a program's errors) and how it ended.
// The server picks a free display itself and names it when it is ready (-displayfd):
// xvfb-run -a picks one by looking for lock files, and two tests starting together took the
// same one, the second then failing to open it. It keeps running as it was when its last
// client leaves (-noreset): a test that opens one window after another otherwise met the
// server resetting itself and could not open the next.
inline ::testing::AssertionResult runsUnderXvfb(const std::string& screen, const std::vector<std::string>& command) {
    if (!haveXvfb()) return ::testing::AssertionFailure() << "Xvfb is not installed (scripts/install-deps installs it)";
    static const char* kScript = R"(exec 2>&1
screen=$0
coproc XVFB { exec Xvfb -displayfd 1 -noreset -screen 0 "${screen}x24" -nolisten tcp; }
if ! read -r -t 60 display <&"${XVFB[0]}"; then echo "Xvfb named no display"; exit 1; fi
DISPLAY=":$display" TAVO_UNDER_XVFB=1 "$@"
status=$?
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null
exit $status)";
    std::vector<std::string> arguments{"-c", kScript, screen};
    arguments.insert(arguments.end(), command.begin(), command.end());
    const auto run = runToEnd("/bin/bash", arguments);
    if (run.exitStatus == 0) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << command.front() << " under a virtual display ";
    if (!run.started) return failure << "could not be started";
    if (run.signal != 0)
        failure << "was ended by signal " << run.signal;
    else
        failure << "exited with status " << run.exitStatus;
    return failure << "; it printed:\n" << run.output;
}

// Runs the current test of this binary again inside a virtual X display.
inline ::testing::AssertionResult passesUnderXvfb(const std::string& screen = "800x1200") {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return runsUnderXvfb(screen, {std::filesystem::read_symlink("/proc/self/exe").string(),
                                  std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()});
}

}  // namespace tavo::testing
