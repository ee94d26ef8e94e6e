/*
 * Two lookups without state turn an upload error code into the record status it leaves and the
 * toast it shows.
 */
#include "app/transfer/upload/UploadFailureTable.h"

#include "app/records/VQUploadVideo.h"
#include "app/transfer/upload/UploadKeys.h"

namespace tavo {

std::optional<std::int32_t> UploadFailureTable::statusForErrorCode(int code) {
    switch (code) {
        case kErrorNoPath:
        case kErrorNetwork:
        // 9 and 10 have no enumerator, yet pause the record like 0 and 2.
        case 9:
        case 10: return VQUploadVideo::kPausedByNetwork;
        case kErrorFileMissing:
        case kErrorUnreadable: return VQUploadVideo::kFailed;
        case kErrorUnused3:
        case kErrorBindTopic: return VQUploadVideo::kPausedByUser;
        case kErrorTransferRefused:
        case kErrorNoVid: return VQUploadVideo::kWaiting;
        // Code 6 lands here too, so callers must test the optional.
        default: return std::nullopt;
    }
}

const char* UploadFailureTable::toastForErrorCode(int code) {
    switch (code) {
        case kErrorFileMissing: return upload::kFileMissingToast;
        case kErrorNetwork: return upload::kNetworkToast;
        case kErrorBindTopic: return upload::kBindTopicToast;
        // Code 0 pauses a record but has no toast.
        default: return "";
    }
}

}  // namespace tavo
