#pragma once
// The platform log: one line per rare event, on standard error. Never give it a secret
// (passwords, user_hex, salts, tokens).

#include <string_view>

#include "platform/foundation/Error.h"

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

void log(LogLevel level, std::string_view area, std::string_view message);
inline void logInfo(std::string_view area, std::string_view message) { log(LogLevel::Info, area, message); }
inline void logWarning(std::string_view area, std::string_view message) { log(LogLevel::Warning, area, message); }
inline void logError(std::string_view area, std::string_view message) { log(LogLevel::Error, area, message); }

// For a best-effort step whose failure leaves the caller nothing to do but is worth a line:
// a warning "what: description" when `result` failed.
void logIfFailed(std::string_view area, std::string_view what, const Result<void>& result);

// Lines below this level are dropped (default Info; TAVO_LOG=debug|info|warning|error).
void setLogLevel(LogLevel level);

}  // namespace platform
