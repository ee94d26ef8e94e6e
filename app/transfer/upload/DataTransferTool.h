#pragma once
// One attempt at sending an upload record's file to its conversion host by FTP (libcurl's
// easy interface), resuming where an earlier attempt stopped: ask the server the size of
// the remote file, then write the rest of the local file at that offset.
//
// Life: made on the main thread with copies of the record's values (`valuesWithVideo`),
// registered in the TransferPool, then `transferWithVideo` runs the probe, the upload and
// a second probe on the calling thread, a background queue, over one FTP connection (one
// login); the object is never reused. Every step reports through the broadcast
// "Engine_Upload_Transfer_FTP_Progress_Notification" (no object; "type",
// "video_uploaded_size", "vmd5"): the transfer's thread builds the report and hands it to
// the main run loop, which posts it on the main thread, so observers never see another
// thread and the reports arrive in the order they were made:
//   7  resume base: the server's size, after a probe that found a usable one; and always
//      before an upload, the offset it starts at
//   1  progress: bytes of this upload the server has acknowledged, each time that count
//      enters a new 600 KiB stretch
//   2  done: libcurl reported success AND the server then held exactly F bytes (or, for a
//      server that will not tell sizes, the whole file went from its first byte); count F
//   3  the server already holds exactly F bytes; count F; nothing is sent
//   4  the size probe failed
//   0  the upload did not end whole: libcurl failed, or it succeeded but the server then
//      held another size, or the upload could not start (no host, a host off the
//      allow-list, a remote name that is not one plain file name, a local file that
//      cannot be opened); count = bytes read in this upload
// Types 0, 2, 3 and 4 end the transfer and also carry "curl_code" (libcurl's result of the
// step that ended it; 0 success), "server_size" (the server's size as last asked, -1
// unknown) and "ftp_code" (the server's last reply, 0 none): a transfer is complete only
// when libcurl said so and the server's size is the local size, and the uploader decides on
// these, never on bytes read alone.
//
// Writing by offset: the upload is `REST n` then `STOR` (a plain, truncating `STOR` from 0
// when the server's size is unknown, or larger than the local file), never an append. Bytes
// of an earlier connection that a server writes late (a killed process, a cancel) are the
// same bytes at the same offsets, so they can neither grow the file past the local size nor
// be written twice; a server that refuses `REST`, or takes it and then refuses the `STOR`
// (proftpd's default), gets the whole file from 0.
//
// A cancel is final, may come from any thread and only sets a flag: the read and progress
// callbacks stop the transfer at their next call (within a second), and the cancelled
// request's sockets are shut down so that libcurl's cleanup does not wait on a dead link.
// No report follows a cancel: one made before it but still waiting on the main run loop is
// dropped there, since the flag is shared with the waiting reports (which hold nothing else
// of the transfer, so the object may go meanwhile). The transfer that follows
// (TransferPool) starts only after this one has ended.
//
// The progress counts what the server has acknowledged, not what was read or written: on
// a fast link the socket holds megabytes that the server does not have yet, and the send
// buffer is left to the kernel to size for speed (TransferSockets). libcurl's progress
// callback, called often while the data flows and about once a second while it waits,
// makes the reports. Offsets and counts are 64-bit, so files over 2 GiB resume at the right
// place. The FTP password reaches only libcurl.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/records/VQUploadVideo.h"
#include "app/transfer/upload/TransferSockets.h"
#include "platform/foundation/Object.h"

typedef void CURL;  // libcurl's own declaration

namespace tavo {

class DataTransferTool : public platform::Object {
    TAVO_OBJECT(DataTransferTool, platform::Object)
public:
    enum ReportType : int {
        kReportFailed = 0,
        kReportProgress = 1,
        kReportFinished = 2,
        kReportAlreadyOnServer = 3,
        kReportProbeFailed = 4,
        kReportResumeBase = 7,
    };
    static constexpr double kResponseTimeOutSeconds = 25;
    static constexpr std::int64_t kProgressStretch = 614400;  // 600 KiB

    // What a transfer needs of its record, copied on the main thread.
    struct Values {
        std::string localFilePath;  // absolute path of the recording
        std::string fileName;       // the remote file's name (`file_name`)
        std::string ftpAddress;     // the first conversion host (`conv_hosts`)
        std::string vmd5;
        double fileSize = 0;  // F: the record's `filesize`
        // Where this build reaches the host's FTP service, and the account; empty when the
        // host is off the allow-list.
        std::string ftpEndpoint;
        std::string user;
        std::string password;
    };
    static Values valuesWithVideo(const VQUploadVideo& record);

    DataTransferTool() = default;
    DataTransferTool(const DataTransferTool&) = delete;  // libcurl's callbacks hold `this`
    DataTransferTool& operator=(const DataTransferTool&) = delete;

    // Runs the whole attempt on the calling thread (a background queue), reporting as above.
    void transferWithVideo(const Values& values);
    void cancel();
    bool isCancelled() const { return isCancel_->load(); }

    const std::string& localFilePath() const { return localFilePath_; }
    const std::string& fileName() const { return fileName_; }
    const std::string& ftpAddress() const { return ftpAddress_; }
    const std::string& vmd5() const { return vmd5_; }
    double uploadedVideo_fileSize() const { return uploadedVideo_fileSize_; }
    double video_uploaded_size() const { return video_uploaded_size_.load(); }

    // "ftp://<endpoint>/<name percent-encoded>"; nothing when the name is not one plain
    // file name (empty, ".", "..", a "/" or "\", a control character) or the endpoint is
    // empty.
    static std::optional<std::string> urlOf(std::string_view endpoint, std::string_view fileName);
    // The remote file name "<v_md5>_mxmobile_<seconds>_<user id>.<suffix>", each part
    // percent-encoded (only A-Z a-z 0-9 - . _ ~ stay), so no part can add a folder.
    static std::string fileNameWithVideo(std::string_view vmd5, std::int64_t seconds, std::string_view userId,
                                         std::string_view suffix);
    // The first host of a host list: split at "&", or at ";" when that gives one part.
    static std::string requestGoodUrl(std::string_view hosts);
    // An absent value or the empty text.
    static bool isStringNil(const MaybeText& text) { return !text || text->empty(); }
    // Whether an acknowledged count that went from `reported` to `count` is reported: it
    // entered a new stretch.
    static bool isProgressPoint(std::int64_t reported, std::int64_t count);
    // Hides the status bar's network activity indicator (on the main thread).
    static void finishUploadingStatus();
    // Whether some transfer is under way in the process (the indicator shows meanwhile).
    static bool isAnyTransferRunning();

private:
    struct Outcome {
        int curlCode = 0;
        double serverSize = -1;
        long ftpCode = 0;
    };
    // What a probe learnt: the size (-1 when the server gives none: no such file, or it
    // refuses to say), or nothing when the probe failed.
    struct Probe {
        std::optional<double> size;
        int curlCode = 0;
    };

    void ftpTransfer();
    void main(double remoteSize);
    // The size of the remote file, asked on the transfer's connection.
    Probe getFTPFileInfo();
    // One upload from `offset` (0: a truncating STOR); libcurl's result.
    int uploadFrom(double offset);
    void notifyWithStatus(int type, std::optional<Outcome> outcome = std::nullopt);
    // A report whose count is `count` rather than the count kept.
    void notifyWithCount(int type, double count, std::optional<Outcome> outcome = std::nullopt);
    // Of the `sent` bytes libcurl wrote in this upload, what the server has acknowledged,
    // reported when it enters a new stretch.
    void reportAcknowledged(std::int64_t sent);
    void setProtocolSpecificOptions(CURL* handle);
    void setFileTransferSpecificOptions(CURL* handle, double uploadedLength);
    // The upload from `base` ended with libcurl's `curlCode`: the final report.
    void endUpload(int curlCode, double base);
    void cutConnectionsIfCancelled() const;
    long lastFtpCode() const;

    static std::size_t readfunc(char* buffer, std::size_t size, std::size_t count, void* self);
    static std::size_t throw_away(char* buffer, std::size_t size, std::size_t count, void* self);
    static std::size_t getcontentlengthfunc(char* buffer, std::size_t size, std::size_t count, void* self);
    static std::size_t discardfunc(char* buffer, std::size_t size, std::size_t count, void* self);
    static int progressfunc(void* self, std::int64_t, std::int64_t, std::int64_t, std::int64_t);

    // Written by transferWithVideo before the work starts; read on the transfer's thread.
    std::string localFilePath_;
    std::string fileName_;
    std::string ftpAddress_;
    std::string vmd5_;
    double uploadedVideo_fileSize_ = 0;
    std::string url_;  // empty when the host or the name cannot be used
    std::string user_;
    std::string password_;  // never logged

    std::atomic<double> video_uploaded_size_{0};  // written on the transfer's thread
    // Written by any thread; read on the transfer's and, by the reports waiting there, on the
    // main thread.
    std::shared_ptr<std::atomic<bool>> isCancel_ = std::make_shared<std::atomic<bool>>(false);
    // The transfer's thread only.
    CURL* curlhandle_ = nullptr;  // the one handle (and so connection) of the whole attempt
    std::FILE* file_ = nullptr;
    std::int64_t bytesRead_ = 0;
    std::int64_t acknowledgedReported_ = 0;  // the last progress report's count
    long uploadReply_ = 0;                   // the server's last reply to the upload; 0: none came
    TransferSockets sockets_;                // libcurl's, for this transfer's requests
};

}  // namespace tavo
