/*
 * Opens a report file ahead of time and registers one handler for the fatal signals, which appends
 * a line to that file. The two sides share only the descriptor in reportFd. The handler therefore
 * needs no allocation and no file opening, and it picks up a changed file by itself. The
 * process-wide handlers are set up once, after the first file has been opened.
 */
#include "platform/services/CrashReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/foundation/Log.h"

namespace platform {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::atomic<int> reportFd{-1};  // written by install(), read by the signal handler

// Writes the decimal digits of `value` at `out`; returns the end.
char* appendNumber(char* out, long long value) {
    char digits[24];
    int n = 0;
    bool negative = value < 0;
    // Negating in unsigned arithmetic is defined for the smallest long long too, whose magnitude
    // does not fit the signed type.
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
        // Digits come out lowest first: 120 is collected as 0, 2, 1 and copied backwards below.
        // The loop body runs at least once, so zero gives "0".
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (negative) *out++ = '-';
    while (n) *out++ = digits[--n];
    return out;
}

char* appendText(char* out, const char* text) {
    std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

void onFatalSignal(int signal) {
    int fd = reportFd.load();
    if (fd >= 0) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // The fixed text takes 19 characters and a 64-bit number at most 20, so the longest line
        // is 59. Longer text needs this size checked again, as the append functions check no
        // bounds.
        char line[96];
        char* end = appendText(line, "{\"crash\":");
        end = appendNumber(end, signal);
        end = appendText(end, ",\"time\":");
        end = appendNumber(end, now.tv_sec);
        end = appendText(end, "}\n");
        ssize_t ignored = ::write(fd, line, static_cast<std::size_t>(end - line));
        (void)ignored;
    }
    // SA_RESETHAND restored the default action: raising again ends the process as the
    // signal would have.
    ::raise(signal);
}

void installHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Static, because the signal stack must outlive this function.
    static char alternateStack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
}

}  // namespace

void CrashReporter::install(const std::filesystem::path& reportFile) {
    std::error_code ec;
    std::filesystem::create_directories(reportFile.parent_path(), ec);
    int fd = ::open(reportFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // On failure an earlier report file, if there is one, stays in use.
    if (fd < 0) {
        logError("analytics", "cannot open the crash report file");
        return;
    }
    // The new descriptor is swapped in before the old one is closed, so reportFd is not left
    // holding a closed one.
    int previous = reportFd.exchange(fd);
    if (previous >= 0) ::close(previous);
    installHandlers();
}

}  // namespace platform
