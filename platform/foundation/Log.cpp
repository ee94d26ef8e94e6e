/*
 * Writes messages to standard error, one line each, when their level reaches a minimum. The
 * minimum starts from the environment and may change at any time, so it is atomic; a mutex keeps
 * the lines of different threads apart.
 */
#include "platform/foundation/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace platform {
namespace {

// Names must match exactly, in lower case; anything else means Info.
LogLevel levelFromEnvironment() {
    const char* env = std::getenv("TAVO_LOG");
    if (!env) return LogLevel::Info;
    if (!std::strcmp(env, "debug")) return LogLevel::Debug;
    if (!std::strcmp(env, "warning")) return LogLevel::Warning;
    if (!std::strcmp(env, "error")) return LogLevel::Error;
    return LogLevel::Info;
}

std::atomic<LogLevel> minimumLevel{levelFromEnvironment()};
std::mutex outputMutex;

}  // namespace

void setLogLevel(LogLevel level) { minimumLevel = level; }

void log(LogLevel level, std::string_view area, std::string_view message) {
    if (level < minimumLevel.load()) return;
    // Indexed by the level's value, so the order must follow LogLevel.
    static const char* names[] = {"debug", "info", "warning", "error"};
    std::lock_guard lock(outputMutex);
    // The lengths are passed because a string_view need not end in a NUL.
    std::fprintf(stderr, "tavo %s [%.*s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(area.size()),
                 area.data(), static_cast<int>(message.size()), message.data());
}

void logIfFailed(std::string_view area, std::string_view what, const Result<void>& result) {
    if (!result) log(LogLevel::Warning, area, std::string(what) + ": " + result.error().description());
}

}  // namespace platform
