#pragma once
// A resumable download of one file (see DownloadFileSink for the resume rules): the body
// goes to `temporaryPath`, continuing what an earlier attempt left there, and is moved to
// `destinationPath` when complete. On failure the partial file stays for the next attempt.
// Both paths must stay inside `folder`; a path that leaves it (through "..", or a link)
// is refused before anything is sent, with a connection-failure error.
// Progress is the fraction of the whole file held, on the main thread. A download has no
// deadline but the floor of its pace (HttpRequest::paceAsDownload).
//
// An owner that knows roughly how big the file is (`setExpectedLength`), or that wants no
// web page stored as its file (`setRefusesWebPages`), has answers that break either
// refused before their body is written, or, for a body of unknown length, at its first
// byte past the size: the request fails with an UnusableAnswer error. An owner that wants
// room left on the disk (`setRoomToLeave`) has the download stop, as on a full disk,
// before a piece would leave less free.

#include <filesystem>

#include "platform/net/DownloadFileSink.h"
#include "platform/net/HttpRequest.h"

namespace platform {

class DownloadRequest final : public HttpRequest {
    TAVO_OBJECT(DownloadRequest, HttpRequest)

public:
    using ProgressBlock = std::function<void(double)>;

    // No deadline (a file may be long) and the download floor of the pace.
    DownloadRequest() { paceAsDownload(); }
    static std::shared_ptr<DownloadRequest> withUrl(std::string url);

    const std::filesystem::path& folder() const { return folder_; }
    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& destinationPath() const { return destinationPath_; }
    void setDestinationPath(std::filesystem::path path) { destinationPath_ = std::move(path); }
    const std::filesystem::path& temporaryPath() const { return temporaryPath_; }
    void setTemporaryPath(std::filesystem::path path) { temporaryPath_ = std::move(path); }

    // The whole file's size and how far from it an answer may be.
    void setExpectedLength(std::int64_t length, std::int64_t tolerance) { expected_ = {length, tolerance}; }
    void setRefusesWebPages(bool refuses) { refusesWebPages_ = refuses; }
    // `freeBytes` is asked on the network thread.
    void setRoomToLeave(std::uint64_t leastFreeBytes, std::function<std::optional<std::uint64_t>()> freeBytes) {
        room_ = {leastFreeBytes, std::move(freeBytes)};
    }

    void setProgressBlock(ProgressBlock block) { progress_ = std::move(block); }
    void clearCallbacks() override;

protected:
    std::unique_ptr<ResponseSink> makeSink() override;
    std::optional<HttpError> refusalBeforeStart() const override;
    // Byte offsets count stored bytes, which a compressed answer would not match: the
    // identity encoding is asked for, and an encoded answer is refused (DownloadFileSink).
    bool allowsCompressedAnswers() const override { return false; }

private:
    void reportProgress(double fraction);

    std::filesystem::path folder_;  // main thread, as all fields
    std::filesystem::path destinationPath_;
    std::filesystem::path temporaryPath_;
    DownloadFileSink::ExpectedLength expected_;
    DownloadFileSink::Room room_;
    bool refusesWebPages_ = false;
    ProgressBlock progress_;
};

}  // namespace platform
