#pragma once
// The failures of an upload: their codes (the codes of the errors the uploader hands its
// delegate), the record status each leaves and the toast shown before it.

#include <cstdint>
#include <optional>

namespace tavo {

class UploadFailureTable {
public:
    enum ErrorCode : int {
        kErrorNoPath = 0,
        kErrorFileMissing = 1,
        kErrorNetwork = 2,
        kErrorUnused3 = 3,
        kErrorTransferRefused = 4,
        kErrorNoVid = 5,
        kErrorNotAccepted = 6,
        kErrorUnreadable = 11,
        kErrorBindTopic = 12,
    };
    static constexpr double kToastSeconds = 3.0;

    // The status a failure code leaves (nothing: unchanged) and its toast (may be empty).
    static std::optional<std::int32_t> statusForErrorCode(int code);
    static const char* toastForErrorCode(int code);
};

}  // namespace tavo
