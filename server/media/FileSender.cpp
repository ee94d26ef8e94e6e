#include "server/media/FileSender.h"

#include <httplib.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Paths.h"
#include "platform/foundation/Text.h"
#include "server/exchange/Replies.h"

namespace server {
namespace fs = std::filesystem;
namespace {

// The IMF-fixdate of RFC 9110 ("Sun, 06 Nov 1994 08:49:37 GMT"), free of the locale.
std::string httpDate(long long seconds) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    return platform::format("%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday], parts.tm_mday,
                            kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
}

// What one address serves: its size, its version's validators and a reader of its bytes.
struct Body {
    std::size_t size = 0;
    std::string etag;
    std::string lastModified;
    // Reads up to `count` bytes at `offset`; the number read, 0 at the end or on an error.
    std::function<std::size_t(std::size_t offset, char* into, std::size_t count)> read;
};

std::optional<Body> bodyOfFile(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (!*stream) return std::nullopt;
    Body body;
    body.size = static_cast<std::size_t>(info.st_size);
    long long modifiedNanoseconds = static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    body.etag = platform::format("\"%llx-%llx-%llx\"", static_cast<unsigned long long>(info.st_ino),
                                 static_cast<unsigned long long>(info.st_size),
                                 static_cast<unsigned long long>(modifiedNanoseconds));
    body.lastModified = httpDate(info.st_mtim.tv_sec);
    body.read = [stream](std::size_t offset, char* into, std::size_t count) -> std::size_t {
        stream->clear();
        stream->seekg(static_cast<std::streamoff>(offset));
        stream->read(into, static_cast<std::streamsize>(count));
        return static_cast<std::size_t>(std::max<std::streamsize>(0, stream->gcount()));
    };
    return body;
}

// An If-Range that names another version than the one served asks for the whole file.
bool rangeStillApplies(const httplib::Request& request, const Body& body) {
    if (!request.has_header("If-Range")) return true;
    std::string wanted = request.get_header_value("If-Range");
    // Weak tags never validate a range: they differ from our strong ones.
    return wanted == body.etag || wanted == body.lastModified;
}

// True when the request asks only for bytes at or past the end. A suffix range ("-N")
// always has bytes to give while the file has any.
bool noRangeSatisfiable(const httplib::Ranges& ranges, std::size_t size) {
    if (ranges.empty()) return false;
    return std::none_of(ranges.begin(), ranges.end(), [size](const httplib::Range& range) {
        return range.first < 0 ? range.second > 0 && size > 0 : static_cast<std::size_t>(range.first) < size;
    });
}

}  // namespace

std::string FileSender::contentType(const fs::path& file) {
    std::string extension = file.extension().string();
    if (extension == ".mp4") return "video/mp4";
    if (extension == ".m3u8") return "application/vnd.apple.mpegurl";
    if (extension == ".ts") return "video/mp2t";
    if (extension == ".jpg") return "image/jpeg";
    if (extension == ".png") return "image/png";
    if (extension == ".gif") return "image/gif";
    return "application/octet-stream";
}

void FileSender::replace(const fs::path& file, std::string content) {
    struct stat info {};
    long long fileTime = ::stat(file.c_str(), &info) == 0 ? static_cast<long long>(info.st_mtim.tv_sec) : 0;
    auto replacement = std::make_shared<Replacement>();
    std::lock_guard lock(mutex_);
    // A date equal to the one before would let an If-Range date match another version.
    lastReplacementTime_ =
        std::max({static_cast<long long>(std::time(nullptr)), fileTime + 1, lastReplacementTime_ + 1});
    replacement->etag = platform::format("\"r%zx-%zx\"", std::hash<std::string>{}(content), content.size());
    replacement->lastModified = httpDate(lastReplacementTime_);
    replacement->content = std::move(content);
    replacements_[file.lexically_normal()] = std::move(replacement);
}

void FileSender::restore(const fs::path& file) {
    std::lock_guard lock(mutex_);
    replacements_.erase(file.lexically_normal());
}

std::shared_ptr<const FileSender::Replacement> FileSender::replacementOf(const fs::path& file) const {
    std::lock_guard lock(mutex_);
    auto found = replacements_.find(file.lexically_normal());
    return found == replacements_.end() ? nullptr : found->second;
}

void FileSender::send(Exchange& exchange, const fs::path& folder, const std::string& relative) const {
    fs::path file = folder / relative;
    std::optional<Body> body;
    if (!relative.empty() && platform::paths::isInside(file, folder)) {
        if (auto replacement = replacementOf(file)) {
            body = Body{replacement->content.size(), replacement->etag, replacement->lastModified,
                        [replacement](std::size_t offset, char* into, std::size_t count) {
                            const std::string& content = replacement->content;
                            offset = std::min(offset, content.size());
                            std::size_t n = std::min(count, content.size() - offset);
                            std::memcpy(into, content.data() + offset, n);
                            return n;
                        }};
        } else {
            body = bodyOfFile(file);
        }
    }
    if (!body) {
        replies::html(exchange.response, "404", "Not Found", 404);
        return;
    }
    std::size_t size = body->size;
    std::size_t pace = exchange.bytesPerSecond;
    // Bytes of the answer's body after which the connection closes (a truncate fault).
    std::size_t cutAt = exchange.truncateAfter.value_or(std::numeric_limits<std::size_t>::max());
    auto sent = std::make_shared<std::size_t>(0);
    const StopSignal& stopping = stopping_;

    // Writes [offset, offset + length) in pieces; with a pace, a tenth of a second's worth
    // at a time. Ends the transfer (false) when the server stops.
    auto writeRange = [read = body->read, pace, cutAt, sent, &stopping](std::size_t offset, std::size_t length,
                                                                        httplib::DataSink& sink) {
        if (*sent >= cutAt) return false;
        std::size_t piece = pace > 0 ? std::max<std::size_t>(1, pace / 10) : 64 * 1024;
        std::vector<char> buffer(std::min({piece, length, cutAt - *sent}));
        std::size_t count = read(offset, buffer.data(), buffer.size());
        if (count == 0) return false;
        if (!sink.write(buffer.data(), count)) return false;
        *sent += count;
        if (pace > 0 && !stopping.waitFor(0.1)) return false;
        return true;
    };

    std::string type = contentType(file);
    exchange.response.set_header("ETag", body->etag);
    exchange.response.set_header("Last-Modified", body->lastModified);
    if (exchange.ignoreRange || !rangeStillApplies(exchange.request, *body)) {
        // 200 and the whole file, whatever was asked. cpp-httplib applies ranges only to
        // answers of known length, so the length goes in by hand and the body is sent as
        // one without it.
        exchange.response.status = 200;
        exchange.response.set_header("Content-Length", std::to_string(size));
        exchange.response.set_content_provider(type, [writeRange, size](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= size) {
                sink.done();
                return true;
            }
            return writeRange(offset, size - offset, sink);
        });
        return;
    }
    exchange.response.set_header("Accept-Ranges", "bytes");
    if (noRangeSatisfiable(exchange.request.ranges, size)) {
        // As web servers answer: the client holding the whole file learns so from the size.
        exchange.response.status = 416;
        exchange.response.set_header("Content-Range", "bytes */" + std::to_string(size));
        return;
    }
    exchange.response.set_content_provider(
        size, type, [writeRange](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return writeRange(offset, length, sink);
        });
}

}  // namespace server
