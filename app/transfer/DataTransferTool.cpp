#include "app/transfer/DataTransferTool.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/transfer/UploadApi.h"
#include "app/transfer/UploadKeys.h"
#include "app/transfer/UploadSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UrlEncoding.h"

namespace tavo {

namespace {

constexpr const char* kLogArea = "uploads";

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

// libcurl's own opening and closing of a socket, keeping the list of the open ones.
curl_socket_t openListedSocket(void* sockets, curlsocktype, curl_sockaddr* address) {
    const curl_socket_t socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket != CURL_SOCKET_BAD) static_cast<std::vector<int>*>(sockets)->push_back(socket);
    return socket;
}

int closeListedSocket(void* sockets, curl_socket_t socket) {
    std::erase(*static_cast<std::vector<int>*>(sockets), socket);
    return ::close(socket);
}

}  // namespace

DataTransferTool::Values DataTransferTool::valuesWithVideo(const VQUploadVideo& record) {
    TAVO_ASSERT_MAIN_THREAD();
    Values values;
    if (const MaybeText name = record.local_path())
        values.localFilePath = VQUploadVideo::absolutePathWithName(*name).value_or(std::string());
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
    ftpTransfer();
}

void DataTransferTool::cancel() {
    if (isCancelled()) return;  // a second cancel does not lengthen the graceful end
    cancelledAt_.store(platform::Clock::current().monotonic());
    isCancel_.store(true);
}

void DataTransferTool::ftpTransfer() {
    if (isCancelled()) return;
    if (url_.empty()) {
        // Neither the probe nor the upload may go to a host that is missing or off the
        // allow-list, nor under a name that is not one plain file name.
        bytesRead_ = 0;
        return notifyWithStatus(kReportFailed, Outcome{CURLE_URL_MALFORMAT, -1});
    }
    int curlCode = CURLE_OK;
    const std::optional<double> remote = probeRemoteSize(curlCode);
    if (isCancelled()) return;
    video_uploaded_size_ = remote.value_or(0);
    if (!remote) return notifyWithStatus(kReportProbeFailed, Outcome{curlCode, -1});
    if (*remote >= uploadedVideo_fileSize_) return notifyWithStatus(kReportAlreadyOnServer, Outcome{CURLE_OK, *remote});
    main(*remote);
}

std::optional<double> DataTransferTool::probeRemoteSize(int& curlCode) {
    initialiseCurl();
    CURL* handle = curl_easy_init();
    if (!handle) {
        curlCode = CURLE_FAILED_INIT;
        return std::nullopt;
    }
    setProtocolSpecificOptions(handle);
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &throw_away);
    curl_easy_setopt(handle, CURLOPT_HEADER, 0L);
    // libcurl hands an FTP probe's facts ("Content-Length: ...") to the body's writer too.
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discardfunc);
    curlCode = curl_easy_perform(handle);
    cutConnectionsIfCancelled();
    std::optional<double> size;
    if (curlCode == CURLE_REMOTE_FILE_NOT_FOUND) {
        curlCode = CURLE_OK;  // a file not there yet is a size like any other: none
        size = -1;
    } else if (curlCode == CURLE_OK) {
        curl_off_t length = -1;
        curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        size = static_cast<double>(length);
    } else {
        platform::logError(
            kLogArea, "FTP size probe failed: " + std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode))));
    }
    curl_easy_cleanup(handle);
    return size;
}

void DataTransferTool::main(double remoteSize) {
    const double base = remoteSize < 0 ? 0 : remoteSize;
    video_uploaded_size_ = base;
    notifyWithStatus(kReportResumeBase);
    if (isCancelled()) return;
    bytesRead_ = 0;
    video_uploaded_size_ = 0;
    file_ = std::fopen(localFilePath_.c_str(), "rb");
    if (!file_ || fseeko(file_, static_cast<off_t>(base), SEEK_SET) != 0) {
        platform::logError(kLogArea, "FTP upload: the recording cannot be read: " + std::string(std::strerror(errno)));
        if (file_) std::fclose(file_);
        file_ = nullptr;
        return notifyWithStatus(kReportFailed, Outcome{CURLE_READ_ERROR, remoteSize});
    }
    initialiseCurl();
    curlhandle_ = curl_easy_init();
    int curlCode = CURLE_FAILED_INIT;
    if (curlhandle_) {
        setProtocolSpecificOptions(curlhandle_);
        setFileTransferSpecificOptions(curlhandle_, base);
        curlCode = isCancelled() ? CURLE_GOT_NOTHING : curl_easy_perform(curlhandle_);
        cutConnectionsIfCancelled();
    }
    isSending_ = false;
    std::fclose(file_);
    file_ = nullptr;
    endUpload(curlCode);
    if (curlhandle_) curl_easy_cleanup(curlhandle_);
    curlhandle_ = nullptr;
}

void DataTransferTool::endUpload(int curlCode) {
    if (isCancelled()) return;
    if (curlCode != CURLE_OK)
        platform::logError(kLogArea,
                           "FTP upload failed: " + std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode))));
    // Whatever libcurl said, the server's size tells what the next attempt appends to.
    int probeCode = CURLE_OK;
    const double serverSize = probeRemoteSize(probeCode).value_or(-1);
    if (isCancelled()) return;
    if (curlCode == CURLE_OK && serverSize == uploadedVideo_fileSize_) {
        video_uploaded_size_ = uploadedVideo_fileSize_;
        return notifyWithStatus(kReportFinished, Outcome{CURLE_OK, serverSize});
    }
    notifyWithStatus(kReportFailed, Outcome{curlCode, serverSize});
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
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, &openSockets_);
    curl_easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, &closeListedSocket);
    curl_easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, &openSockets_);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &progressfunc);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
}

void DataTransferTool::cutConnectionsIfCancelled() const {
    if (!isCancelled()) return;
    // libcurl may keep the connection of a request the progress callback stopped and close
    // it in the cleanup with a goodbye (QUIT) that, on a dead link, waits out the whole
    // response time-out beyond the callback's reach. Nothing more is asked on it: cut it.
    for (const curl_socket_t socket : openSockets_) ::shutdown(socket, SHUT_RDWR);
}

void DataTransferTool::setFileTransferSpecificOptions(CURL* handle, double uploadedLength) {
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_FTP_CREATE_MISSING_DIRS, 1L);
    curl_easy_setopt(handle, CURLOPT_APPEND, 1L);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &getcontentlengthfunc);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discardfunc);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &readfunc);
    curl_easy_setopt(handle, CURLOPT_READDATA, this);
    curl_easy_setopt(handle, CURLOPT_UPLOAD_BUFFERSIZE, kReadSize);
    // Only the bytes the record counted: a file that grew since does not add to the copy,
    // and one that shrank ends in an error instead of a short remote file called whole.
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE,
                     static_cast<curl_off_t>(uploadedVideo_fileSize_ - uploadedLength));
}

void DataTransferTool::notifyWithStatus(int type, std::optional<Outcome> outcome) {
    if (isCancelled()) return;
    platform::Dictionary info{{upload::kReportType, type},
                              {upload::kReportUploadedSize, video_uploaded_size_.load()},
                              {upload::kReportVmd5, vmd5_}};
    if (outcome) {
        info.set(upload::kReportCurlCode, outcome->curlCode);
        info.set(upload::kReportServerSize, outcome->serverSize);
    }
    platform::NotificationCenter::defaultCenter().post(upload::kTransferProgressNotification, nullptr, std::move(info));
}

bool DataTransferTool::isProgressPoint(std::int64_t count) { return count % kProgressStretch > kProgressWindowStart; }

std::size_t DataTransferTool::readfunc(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto* tool = static_cast<DataTransferTool*>(self);
    // The file ends here for libcurl: it sends what it holds, closes the data connection and
    // waits for the server to say it has written it all. An abort would hang up instead,
    // leaving those bytes to land after the next transfer has asked the server's size.
    if (tool->isCancelled()) return 0;
    if (!tool->file_ || std::ferror(tool->file_)) return CURL_READFUNC_ABORT;
    const std::size_t read = std::fread(buffer, 1, size * count, tool->file_);
    if (read == 0 && std::ferror(tool->file_)) return CURL_READFUNC_ABORT;
    tool->isSending_ = tool->isSending_ || read > 0;
    tool->bytesRead_ += static_cast<std::int64_t>(read);
    tool->video_uploaded_size_ = static_cast<double>(tool->bytesRead_);
    if (isProgressPoint(tool->bytesRead_)) tool->notifyWithStatus(kReportProgress);
    return read;
}

std::size_t DataTransferTool::throw_away(char*, std::size_t size, std::size_t count, void*) { return size * count; }

std::size_t DataTransferTool::getcontentlengthfunc(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

std::size_t DataTransferTool::discardfunc(char*, std::size_t size, std::size_t count, void*) { return size * count; }

int DataTransferTool::progressfunc(void* self, std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    return static_cast<const DataTransferTool*>(self)->shouldStopNow() ? 1 : 0;
}

bool DataTransferTool::shouldStopNow() const {
    if (!isCancelled()) return false;
    // Nothing sent that the server could still be writing: stop at once.
    if (!isSending_) return true;
    // The graceful end is under way; a link that stays silent that long is dead.
    return platform::Clock::current().monotonic() - cancelledAt_.load() > kResponseTimeOutSeconds;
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
