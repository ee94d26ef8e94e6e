#pragma once
// Crash reports of the analytics service: when the process dies of a fatal signal
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), one JSON line {"crash": signal, "time":
// seconds since 1970} is appended to a file, and the signal then takes its default course
// (core dump, exit status).
//
// The handler may only do async-signal-safe work, so the file is opened at install time
// and the line is formatted by hand into a stack buffer. It runs on an alternate stack so
// that a stack overflow is reported too. Installing again moves the reports to a new file.

#include <filesystem>

namespace platform {

class CrashReporter {
public:
    static void install(const std::filesystem::path& reportFile);
};

}  // namespace platform
