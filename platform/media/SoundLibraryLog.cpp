#include "platform/media/SoundLibraryLog.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/foundation/Log.h"

namespace platform {
namespace {

// libasound's error handler and the call that sets it, as its header declares them.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void toOurLog(const char* file, int line, const char* function, int error, const char* format, ...) {
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    log(LogLevel::Debug, "media",
        std::string("sound library: ") + (function ? function : "") + ": " + message +
            (error ? std::string(" (") + std::to_string(error) + ")" : std::string()));
}

}  // namespace

void routeSoundLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Loaded for good: SDL loads the same library later and shares its handler.
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(toOurLog);
    });
}

}  // namespace platform
