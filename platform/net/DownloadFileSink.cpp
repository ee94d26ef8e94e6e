#include "platform/net/DownloadFileSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/net/Transfer.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr const char* kLogArea = "download";
constexpr double kReportInterval = 0.1;

struct ContentRange {
    std::int64_t start = -1;  // -1 for "bytes */total"
    std::int64_t total = -1;  // -1 for "*"
};

// "bytes 100-199/1000" or "bytes */1000".
ContentRange parseContentRange(std::string_view text) {
    ContentRange range;
    std::string value = trimmed(text);
    if (!hasPrefix(lowercased(value), "bytes")) return range;
    value = trimmed(std::string_view(value).substr(5));
    auto slash = value.find('/');
    if (slash == std::string::npos) return range;
    std::string span = value.substr(0, slash);
    std::string total = value.substr(slash + 1);
    if (total != "*") range.total = integerValueOfText(total);
    if (span != "*") range.start = integerValueOfText(span.substr(0, span.find('-')));
    return range;
}

// The codings of every Content-Encoding line other than identity, as the server named
// them; empty when the body is the file's own bytes.
std::string contentCodings(const HeaderList& headers) {
    std::vector<std::string> codings;
    for (const auto& [name, value] : headers) {
        if (lowercased(name) != "content-encoding") continue;
        for (const std::string& coding : split(value, ",")) {
            std::string named = trimmed(coding);
            if (!named.empty() && lowercased(named) != "identity") codings.push_back(std::move(named));
        }
    }
    return join(codings, ", ");
}

std::int64_t fileSize(const fs::path& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace

bool DownloadFileSink::ExpectedLength::admits(std::int64_t total) const {
    if (length < 0 || total < 0) return true;
    return total >= length - tolerance && total <= length + tolerance;
}

DownloadFileSink::DownloadFileSink(fs::path temporaryPath, fs::path destinationPath, ProgressReport report,
                                   ExpectedLength expected, Room room, bool refusesWebPages)
    : temporaryPath_(std::move(temporaryPath)),
      destinationPath_(std::move(destinationPath)),
      report_(std::move(report)),
      expected_(expected),
      room_(std::move(room)),
      refusesWebPages_(refusesWebPages) {}

DownloadFileSink::~DownloadFileSink() { closeFile(); }

HeaderList DownloadFileSink::requestHeaders() {
    closeFile();
    logIfFailed(kLogArea, "cannot create the download folder",
                FileSystem::createDirectory(temporaryPath_.parent_path()));
    offset_ = fileSize(temporaryPath_);
    written_ = 0;
    total_ = -1;
    alreadyComplete_ = false;
    refused_ = false;
    problem_.clear();
    record_ = {};
    if (offset_ > 0) {
        auto kept = ResumeRecord::load(temporaryPath_);
        // Bytes nothing can vouch for are fetched again rather than continued.
        if (kept && kept->canVouch())
            record_ = *kept;
        else
            offset_ = 0;
    }
    if (offset_ == 0) return {};
    HeaderList headers{{"Range", "bytes=" + std::to_string(offset_) + "-"}};
    if (std::string validator = record_.validator(); !validator.empty()) headers.emplace_back("If-Range", validator);
    return headers;
}

ResponseSink::Verdict DownloadFileSink::refuse(std::string problem) {
    problem_ = std::move(problem);
    refused_ = true;
    return Verdict::Refuse;
}

std::optional<ResponseSink::Verdict> DownloadFileSink::refusalOfLength(std::int64_t total) {
    if (expected_.admits(total)) return std::nullopt;
    return refuse(format("The server's file has %lld bytes, not about %lld", static_cast<long long>(total),
                         static_cast<long long>(expected_.length)));
}

ResponseSink::Verdict DownloadFileSink::begin(long status, const HeaderList& headers) {
    const bool success = status == 200 || status == 206;
    // Lengths and ranges count the encoded bytes, and they are not the file: such an answer
    // would pass every check below and be kept as the video. It is refused, like any answer
    // that is not the file, before a byte of it is written.
    if (std::string codings = contentCodings(headers); success && !codings.empty())
        return refuse("The server sent the file encoded (" + codings + "), not as it is");
    if (success && refusesWebPages_ &&
        hasPrefix(lowercased(trimmed(headerValue(headers, "Content-Type"))), "text/html"))
        return refuse("The server sent a web page instead of the file");
    if (status == 206) {
        ContentRange range = parseContentRange(headerValue(headers, "Content-Range"));
        if (auto refused = refusalOfLength(range.total)) return *refused;
        if (offset_ == 0 && range.start == 0) return beginWholeFile(headers, range.total);
        // A range that does not continue our file, or continues another file, cannot be appended.
        if (offset_ == 0 || range.start != offset_ || !record_.isContinuedBy(headers, range.total)) return startOver();
        total_ = range.total;
        return openFile(true) ? Verdict::Accept : Verdict::Refuse;
    }
    if (status == 200) {
        std::string length = headerValue(headers, "Content-Length");
        const std::int64_t total = length.empty() ? -1 : integerValueOfText(length);
        if (auto refused = refusalOfLength(total)) return *refused;
        return beginWholeFile(headers, total);
    }
    if (status == 416) {
        ContentRange range = parseContentRange(headerValue(headers, "Content-Range"));
        if (auto refused = refusalOfLength(range.total)) return *refused;
        if (offset_ > 0 && range.total == offset_ && record_.isContinuedBy(headers, range.total)) {
            alreadyComplete_ = true;
            total_ = offset_;
            return Verdict::Accept;
        }
        return startOver();
    }
    problem_ = format("The server answered with status %ld", status);
    return Verdict::Refuse;
}

ResponseSink::Verdict DownloadFileSink::beginWholeFile(const HeaderList& headers, std::int64_t total) {
    offset_ = 0;
    total_ = total;
    // The old record goes before the old bytes: a kill in between leaves bytes that nothing
    // vouches for, which the next attempt fetches again.
    if (auto dropped = ResumeRecord::discard(temporaryPath_); !dropped) {
        problem_ = "Cannot replace the partial download: " + dropped.error().message;
        return Verdict::Refuse;
    }
    if (!openFile(false)) return Verdict::Refuse;
    record_ = ResumeRecord::ofAnswer(headers, total);
    // Without a record the next attempt starts over, which costs time but never mixes files.
    logIfFailed(kLogArea, "cannot keep the resume record", record_.save(temporaryPath_));
    return Verdict::Accept;
}

ResponseSink::Verdict DownloadFileSink::startOver() {
    problem_ = "The server's answer does not continue the partial file";
    std::error_code ec;
    fs::remove(temporaryPath_, ec);
    logIfFailed(kLogArea, "cannot discard the resume record", ResumeRecord::discard(temporaryPath_));
    return Verdict::Restart;
}

bool DownloadFileSink::openFile(bool append) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    fd_ = ::open(temporaryPath_.c_str(), flags, 0600);
    if (fd_ < 0) problem_ = format("Cannot open the download file: %s", std::strerror(errno));
    return fd_ >= 0;
}

bool DownloadFileSink::closeFile() {
    if (fd_ < 0) return true;
    bool ok = ::close(fd_) == 0;
    fd_ = -1;
    if (!ok) problem_ = format("Cannot write the download file: %s", std::strerror(errno));
    return ok;
}

std::int64_t DownloadFileSink::mostBytes() const {
    if (total_ >= 0) return total_;
    return expected_.length >= 0 ? expected_.length + expected_.tolerance : -1;
}

bool DownloadFileSink::refuseOverlongAnswer(std::int64_t most) {
    // Bytes past the file's size are no part of it, nor is what came before them in this
    // answer: it goes, and the bytes an earlier attempt kept stay.
    if (::ftruncate(fd_, offset_) != 0)
        logError(kLogArea, format("cannot cut the download file: %s", std::strerror(errno)));
    written_ = 0;
    refuse(format("The server's answer runs past the %lld bytes of the file", static_cast<long long>(most)));
    return false;
}

bool DownloadFileSink::hasRoomFor(std::size_t bytes) {
    if (room_.leastFreeBytes == 0 || !room_.freeBytes) return true;
    const std::optional<std::uint64_t> free = room_.freeBytes();
    if (!free || *free >= room_.leastFreeBytes + bytes) return true;
    problem_ = format("Cannot write the download file: %llu bytes are free and %llu must stay free",
                      static_cast<unsigned long long>(*free), static_cast<unsigned long long>(room_.leastFreeBytes));
    return false;
}

bool DownloadFileSink::write(const char* data, std::size_t size) {
    if (alreadyComplete_) return true;  // the body of a 416 is an error page, not ours
    if (const std::int64_t most = mostBytes(); most >= 0 && offset_ + written_ + static_cast<std::int64_t>(size) > most)
        return refuseOverlongAnswer(most);
    if (!hasRoomFor(size)) return false;
    while (size > 0) {
        ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            problem_ = format("Cannot write the download file: %s", std::strerror(errno));
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        written_ += n;
    }
    return true;
}

void DownloadFileSink::progress(std::int64_t received, std::int64_t expected) {
    if (expected <= 0 || alreadyComplete_) return;
    report(static_cast<double>(offset_ + received) / static_cast<double>(offset_ + expected), false);
}

void DownloadFileSink::report(double fraction, bool always) {
    double now = Transfer::now();
    if (!report_ || (!always && now - lastReport_ < kReportInterval)) return;
    lastReport_ = now;
    report_(std::min(1.0, fraction));
}

bool DownloadFileSink::finish() {
    if (!closeFile()) return false;
    std::int64_t held = fileSize(temporaryPath_);
    if (total_ >= 0 && held != total_) {
        problem_ = format("The download ended at %lld of %lld bytes", static_cast<long long>(held),
                          static_cast<long long>(total_));
        return false;
    }
    // An answer of unknown length is measured once it has ended; the bytes stay, so the
    // next attempt asks only past them and learns the size without fetching them again.
    if (refusalOfLength(held)) return false;
    if (!moveIntoPlace()) return false;
    logIfFailed(kLogArea, "cannot discard the resume record", ResumeRecord::discard(temporaryPath_));
    report(1.0, true);
    return true;
}

bool DownloadFileSink::moveIntoPlace() {
    logIfFailed(kLogArea, "cannot create the download folder",
                FileSystem::createDirectory(destinationPath_.parent_path()));
    std::error_code ec;
    fs::rename(temporaryPath_, destinationPath_, ec);
    if (ec == std::errc::cross_device_link) {
        // Different file systems: copy, then drop the temporary file only once the copy is whole.
        ec.clear();
        fs::copy_file(temporaryPath_, destinationPath_, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::remove(temporaryPath_, ec);
    }
    if (ec) problem_ = "Cannot move the download into place: " + ec.message();
    return !ec;
}

HttpError DownloadFileSink::failure() const {
    return HttpError::make(refused_ ? HttpErrorKind::UnusableAnswer : HttpErrorKind::ConnectionFailure, problem_);
}

}  // namespace platform
