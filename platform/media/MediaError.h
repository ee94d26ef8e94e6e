#pragma once
// Why a media operation failed. A value, never thrown.

#include <string>

namespace platform {

struct MediaError {
    enum Code {
        NotAllowed = 1,      // a scheme or a path outside what the player may open
        OpenFailed = 2,      // the source could not be opened (network, 404, unknown format)
        NoPlayableStream = 3,
        DecodeFailed = 4,
        EncodeFailed = 5,
    };
    static constexpr const char* kDomain = "MediaError";

    std::string domain = kDomain;
    int code = 0;
    std::string message;
};

}  // namespace platform
