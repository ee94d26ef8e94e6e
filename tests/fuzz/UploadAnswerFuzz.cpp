// Answers of the upload API: the uploader's reading (accepted or a failure code, then the
// check's hosts and the save's id) and the published-video reading (success or one error).

#include "app/transfer/upload/UploadApi.h"
#include "app/transfer/upload/UploadManagerVideo.h"
#include "app/transfer/upload/UploadSettings.h"
#include "tests/fuzz/FuzzSupport.h"

// Gives the same text to the upload API's reader and the published-video reader, holds the first
// one's outcome to its rules, then checks that the two agree on success. The check and save
// parsers see only an answer the first reader accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    const std::string text(textOf(data, size));
    auto answer = tavo::UploadApi::handleRequestResponseWithString(text);
    if (!answer) {
        const auto code = answer.error().code;
        require(code == tavo::UploadApi::kNotAccepted || code == tavo::UploadApi::kUnreadable,
                "an unknown failure code");
    } else {
        const auto result = answer->get("result").integerValue();
        require(result == 1 || result == -302, "an answer accepted without its result");
        // Both parsers are tried on every accepted answer; one that declines is no finding.
        if (auto check = tavo::UploadApi::parseCheckAnswer(*answer)) {
            require(!check->conv_hosts.empty(), "a check accepted without hosts");
            require(tavo::UploadSettings::isConversionHostAllowed(tavo::UploadApi::requestGoodUrl(check->conv_hosts)),
                    "a host off the allow-list accepted");
        }
        if (auto vid = tavo::UploadApi::parseSaveAnswer(*answer)) require(!vid->empty(), "an empty vid accepted");
    }
    const auto published = tavo::UploadManagerVideo::handleRequestResponseWithString(text);
    // An empty result means success here, so the upload reader must have accepted the text with
    // result 1. An accepted -302 must therefore come back as an error.
    if (!published)
        require(answer.ok() && answer->get("result").integerValue() == 1, "a published success not read as 1");
    return 0;
}
