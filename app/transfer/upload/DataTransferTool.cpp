#include "app/transfer/upload/DataTransferTool.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/transfer/upload/UploadApi.h"
#include "app/transfer/upload/UploadKeys.h"
#include "app/transfer/upload/UploadSettings.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/ui/Application.h"

namespace tavo {

namespace {

// libcurl's global state, made once before the first handle (any thread).
void initialiseCurl() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK; }();
    (void)done;  // a failed initialisation makes every handle fail, which is reported
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

// libcurl's own opening and closing of a socket, through the transfer's list.
curl_socket_t openListedSocket(void* sockets, curlsocktype, curl_sockaddr* address) {
    const curl_socket_t socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket != CURL_SOCKET_BAD) static_cast<TransferSockets*>(sockets)->opened(socket);
    return socket;
}

int closeListedSocket(void* sockets, curl_socket_t socket) {
    return static_cast<TransferSockets*>(sockets)->letGo(socket);
}

// libcurl's result of an upload at an offset that the server would not start: it refused
// the REST (a failed pre-quote command), or took it and then refused the STOR (a reply of
// 400 or more before any byte, as proftpd's default "451 ...: Append/Restart not
// permitted").
bool isRefusedResume(int curlCode) { return curlCode == CURLE_QUOTE_ERROR || curlCode == CURLE_UPLOAD_FAILED; }

// Transfers under way in the process: the status bar's indicator shows while there is one.
std::atomic<int> runningTransfers{0};

void showNetworkActivity(bool shown) {
    platform::RunLoop::main().post([shown] {
        // A later transfer may have started (or ended) since this was posted.
        if (shown != DataTransferTool::isAnyTransferRunning()) return;
        platform::Application::shared().setNetworkActivityIndicatorVisible(shown);
    });
}

}  // namespace

DataTransferTool::Values DataTransferTool::valuesWithVideo(const VQUploadVideo& record) {
    TAVO_ASSERT_MAIN_THREAD();
    Values values;
    if (const auto movie = record.recordedMovie()) values.localFilePath = movie->path();
    values.fileName = record.file_name().value_or(std::string());
    values.ftpAddress = requestGoodUrl(record.conv_hosts().value_or(std::string()));
    values.vmd5 = record.v_md5().value_or(std::string());
    values.fileSize = record.filesizeValue();
    values.ftpEndpoint = UploadSettings::conversionFtpAddress(values.ftpAddress).value_or(std::string());
    values.user = UploadSettings::ftpUser();
    values.password = UploadSettings::ftpPassword();
    return values;
}

void DataTransferTool::transferWithVideo(const Values& values) {
    localFilePath_ = values.localFilePath;
    fileName_ = values.fileName;
    ftpAddress_ = values.ftpAddress;
    vmd5_ = values.vmd5;
    uploadedVideo_fileSize_ = values.fileSize;
    url_ = urlOf(values.ftpEndpoint, values.fileName).value_or(std::string());
    user_ = values.user;
    password_ = values.password;
    video_uploaded_size_ = 0;
    if (runningTransfers.fetch_add(1) == 0) showNetworkActivity(true);
    ftpTransfer();
    if (curlhandle_) {
        cutConnectionsIfCancelled();
        curl_easy_cleanup(curlhandle_);
        curlhandle_ = nullptr;
    }
    sockets_.closeLetGo();
    if (runningTransfers.fetch_sub(1) == 1) finishUploadingStatus();
}

void DataTransferTool::cancel() { isCancel_->store(true); }

bool DataTransferTool::isAnyTransferRunning() { return runningTransfers.load() > 0; }

void DataTransferTool::finishUploadingStatus() { showNetworkActivity(false); }

void DataTransferTool::ftpTransfer() {
    if (isCancelled()) return;
    if (url_.empty()) {
        // Neither the probe nor the upload may go to a host that is missing or off the
        // allow-list, nor under a name that is not one plain file name.
        bytesRead_ = 0;
        return notifyWithStatus(kReportFailed, Outcome{CURLE_URL_MALFORMAT, -1, 0});
    }
    initialiseCurl();
    curlhandle_ = curl_easy_init();
    if (!curlhandle_) return notifyWithStatus(kReportProbeFailed, Outcome{CURLE_FAILED_INIT, -1, 0});
    const Probe probe = getFTPFileInfo();
    if (isCancelled()) return;
    if (!probe.size) return notifyWithStatus(kReportProbeFailed, Outcome{probe.curlCode, -1, lastFtpCode()});
    const double remote = *probe.size;
    video_uploaded_size_ = remote < 0 ? 0 : remote;
    if (remote == uploadedVideo_fileSize_)
        return notifyWithStatus(kReportAlreadyOnServer, Outcome{CURLE_OK, remote, lastFtpCode()});
    // The size found, as the probe's own report; the upload reports its base again.
    if (remote >= 0 && remote < uploadedVideo_fileSize_) notifyWithStatus(kReportResumeBase);
    // A size unknown, or past the local one (a foreign or an older client's file): nothing
    // of it can be trusted, so the whole file goes again over it.
    main(remote < 0 || remote > uploadedVideo_fileSize_ ? 0 : remote);
}

DataTransferTool::Probe DataTransferTool::getFTPFileInfo() {
    curl_easy_reset(curlhandle_);  // keeps the connection: the probe needs no new login
    setProtocolSpecificOptions(curlhandle_);
    curl_easy_setopt(curlhandle_, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curlhandle_, CURLOPT_HEADERFUNCTION, &throw_away);
    curl_easy_setopt(curlhandle_, CURLOPT_HEADER, 0L);
    // libcurl hands an FTP probe's facts ("Content-Length: ...") to the body's writer too.
    curl_easy_setopt(curlhandle_, CURLOPT_WRITEFUNCTION, &discardfunc);
    Probe probe;
    probe.curlCode = curl_easy_perform(curlhandle_);
    if (probe.curlCode == CURLE_REMOTE_FILE_NOT_FOUND) {
        // A 550 to SIZE: no such file, or a server that will not tell; either way the size
        // is unknown and the upload starts from 0.
        probe.curlCode = CURLE_OK;
        probe.size = -1;
    } else if (probe.curlCode == CURLE_OK) {
        curl_off_t length = -1;
        curl_easy_getinfo(curlhandle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        probe.size = static_cast<double>(length);
        if (length > 0) std::fprintf(stdout, "filesize %s: %0.0f bytes\n", "", *probe.size);
    } else {
        std::fprintf(stderr, "curl told us %d\n", probe.curlCode);
    }
    return probe;
}

void DataTransferTool::main(double base) {
    video_uploaded_size_ = base;
    notifyWithStatus(kReportResumeBase);
    if (isCancelled()) return;
    int curlCode = uploadFrom(base);
    if (isRefusedResume(curlCode) && base > 0 && !isCancelled()) {
        // The server will not start a STOR at an offset, and would refuse it again at every
        // attempt: the whole file from 0 instead.
        video_uploaded_size_ = 0;
        notifyWithStatus(kReportResumeBase);
        curlCode = uploadFrom(0);
        base = 0;
    }
    endUpload(curlCode, base);
}

int DataTransferTool::uploadFrom(double offset) {
    bytesRead_ = 0;
    acknowledgedReported_ = 0;
    uploadReply_ = 0;
    video_uploaded_size_ = 0;
    file_ = std::fopen(localFilePath_.c_str(), "rb");
    if (!file_ || fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
        std::fprintf(stderr, "%s\n", std::strerror(errno));
        if (file_) std::fclose(file_);
        file_ = nullptr;
        return CURLE_READ_ERROR;
    }
    curl_easy_reset(curlhandle_);
    setProtocolSpecificOptions(curlhandle_);
    setFileTransferSpecificOptions(curlhandle_, offset);
    // "REST n" right before the STOR: the server writes from offset n and keeps what lies
    // before it. Without it, STOR truncates and writes from 0.
    curl_slist* restart = nullptr;
    if (offset > 0) {
        restart = curl_slist_append(nullptr, ("REST " + std::to_string(static_cast<std::int64_t>(offset))).c_str());
        curl_easy_setopt(curlhandle_, CURLOPT_PREQUOTE, restart);
    }
    const int curlCode = isCancelled() ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(curlhandle_);
    uploadReply_ = lastFtpCode();
    curl_easy_setopt(curlhandle_, CURLOPT_PREQUOTE, nullptr);
    curl_slist_free_all(restart);
    std::fclose(file_);
    file_ = nullptr;
    // The server has answered, or never will: what its data connection still held is done.
    sockets_.closeLetGo();
    return curlCode;
}

void DataTransferTool::endUpload(int curlCode, double base) {
    if (isCancelled()) return;
    const long ftpCode = uploadReply_;
    if (curlCode != CURLE_OK) std::fprintf(stderr, "%s\n", curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    // Whatever libcurl said, the server's size tells what the next attempt starts from.
    const double serverSize = getFTPFileInfo().size.value_or(-1);
    if (isCancelled()) return;
    // A server that will not tell sizes said it wrote the whole file from its first byte.
    const bool whole = serverSize == uploadedVideo_fileSize_ || (serverSize < 0 && base == 0);
    if (curlCode == CURLE_OK && whole) {
        video_uploaded_size_ = uploadedVideo_fileSize_;
        return notifyWithStatus(kReportFinished, Outcome{CURLE_OK, serverSize, ftpCode});
    }
    notifyWithStatus(kReportFailed, Outcome{curlCode, serverSize, ftpCode});
}

long DataTransferTool::lastFtpCode() const {
    long code = 0;
    if (curlhandle_) curl_easy_getinfo(curlhandle_, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

void DataTransferTool::setProtocolSpecificOptions(CURL* handle) {
    curl_easy_setopt(handle, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(handle, CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, password_.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // A dead server would hold the probe as long as the upload; a cancel can stop both.
    curl_easy_setopt(handle, CURLOPT_FTP_RESPONSE_TIMEOUT, static_cast<long>(kResponseTimeOutSeconds));
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, &openListedSocket);
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, &sockets_);
    curl_easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, &closeListedSocket);
    curl_easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, &sockets_);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &progressfunc);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
}

void DataTransferTool::cutConnectionsIfCancelled() const {
    if (!isCancelled()) return;
    // libcurl may keep the connection of a request the callbacks stopped and close it in
    // the cleanup with a goodbye (QUIT) that, on a dead link, waits out the whole response
    // time-out. Nothing more is asked on it: cut it.
    sockets_.cut();
}

void DataTransferTool::setFileTransferSpecificOptions(CURL* handle, double uploadedLength) {
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_FTP_CREATE_MISSING_DIRS, 1L);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &getcontentlengthfunc);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discardfunc);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &readfunc);
    curl_easy_setopt(handle, CURLOPT_READDATA, this);
    // Only the bytes the record counted: a file that grew since does not add to the copy,
    // and one that shrank ends in an error instead of a short remote file called whole.
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE,
                     static_cast<curl_off_t>(uploadedVideo_fileSize_ - uploadedLength));
}

void DataTransferTool::notifyWithStatus(int type, std::optional<Outcome> outcome) {
    notifyWithCount(type, video_uploaded_size_.load(), outcome);
}

void DataTransferTool::notifyWithCount(int type, double count, std::optional<Outcome> outcome) {
    if (isCancelled()) return;
    platform::Dictionary info{
        {upload::kReportType, type}, {upload::kReportUploadedSize, count}, {upload::kReportVmd5, vmd5_}};
    if (outcome) {
        info.set(upload::kReportCurlCode, outcome->curlCode);
        info.set(upload::kReportServerSize, outcome->serverSize);
        info.set(upload::kReportFtpCode, static_cast<std::int64_t>(outcome->ftpCode));
    }
    // Handed over in order; the cancel is checked again where it is delivered, as a cancel
    // on the main thread may come between.
    platform::RunLoop::main().post([cancelled = isCancel_, info = std::move(info)] {
        if (cancelled->load()) return;
        platform::NotificationCenter::defaultCenter().post(upload::kTransferProgressNotification, nullptr, info);
    });
}

bool DataTransferTool::isProgressPoint(std::int64_t reported, std::int64_t count) {
    return count / kProgressStretch > reported / kProgressStretch;
}

void DataTransferTool::reportAcknowledged(std::int64_t sent) {
    // What was written bounds what was acknowledged: the sockets are asked only once the
    // written count could be reported.
    if (!isProgressPoint(acknowledgedReported_, sent)) return;
    const std::int64_t acknowledged = std::max<std::int64_t>(0, sent - sockets_.unacknowledged());
    if (!isProgressPoint(acknowledgedReported_, acknowledged)) return;
    acknowledgedReported_ = acknowledged;
    notifyWithCount(kReportProgress, static_cast<double>(acknowledged));
}

std::size_t DataTransferTool::readfunc(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto* tool = static_cast<DataTransferTool*>(self);
    // Stopping at once is safe: whatever the server still writes of this upload lands at its
    // own offset with the file's own bytes.
    if (tool->isCancelled() || !tool->file_ || std::ferror(tool->file_)) return CURL_READFUNC_ABORT;
    const std::size_t read = std::fread(buffer, 1, size * count, tool->file_);
    if (read == 0 && std::ferror(tool->file_)) return CURL_READFUNC_ABORT;
    tool->bytesRead_ += static_cast<std::int64_t>(read);
    tool->video_uploaded_size_ = static_cast<double>(tool->bytesRead_);
    return read;
}

std::size_t DataTransferTool::throw_away(char*, std::size_t size, std::size_t count, void*) { return size * count; }

std::size_t DataTransferTool::getcontentlengthfunc(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

std::size_t DataTransferTool::discardfunc(char*, std::size_t size, std::size_t count, void*) { return size * count; }

int DataTransferTool::progressfunc(void* self, std::int64_t, std::int64_t, std::int64_t, std::int64_t sent) {
    auto* tool = static_cast<DataTransferTool*>(self);
    if (tool->isCancelled()) return 1;
    if (tool->file_) tool->reportAcknowledged(sent);  // an upload, not a size probe
    return 0;
}

std::optional<std::string> DataTransferTool::urlOf(std::string_view endpoint, std::string_view fileName) {
    if (endpoint.empty() || !isPlainFileName(fileName)) return std::nullopt;
    return "ftp://" + std::string(endpoint) + "/" + platform::percentEncode(fileName);
}

std::string DataTransferTool::fileNameWithVideo(std::string_view vmd5, std::int64_t seconds, std::string_view userId,
                                                std::string_view suffix) {
    return platform::percentEncode(vmd5) + "_mxmobile_" + std::to_string(seconds) + "_" +
           platform::percentEncode(userId) + "." + platform::percentEncode(suffix);
}

std::string DataTransferTool::requestGoodUrl(std::string_view hosts) { return UploadApi::requestGoodUrl(hosts); }

}  // namespace tavo
