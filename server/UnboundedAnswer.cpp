#include "server/UnboundedAnswer.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace server {
namespace {

constexpr std::size_t kPiece = 64 * 1024;

const std::string& blanks() {
    static const std::string piece(kPiece, ' ');
    return piece;
}

// The real answer's bytes: the body, or what the route's provider (a file) writes.
std::string realAnswer(httplib::Response& response) {
    if (!response.content_provider_) return std::move(response.body);
    std::string bytes;
    bool finished = false;
    httplib::DataSink collector;
    collector.write = [&bytes](const char* data, std::size_t size) {
        bytes.append(data, size);
        return true;
    };
    collector.is_writable = [] { return true; };
    collector.done = [&finished] { finished = true; };
    const std::size_t length = response.content_length_;  // 0: the provider says when it is done
    while (!finished && (length == 0 || bytes.size() < length)) {
        const std::size_t before = bytes.size();
        if (!response.content_provider_(before, length ? length - before : kPiece, collector) || bytes.size() == before)
            break;
    }
    return bytes;
}

// The type the answer goes with, made one the HTTP library does not compress on its own (it
// compresses text for a client that takes gzip): the bomb is compressed already, and the
// endless body is counted by the client as sent.
std::string typeLeftUncompressed(const std::string& type) {
    static const char* const kCompressed[] = {"image/svg+xml",   "application/javascript", "application/json",
                                              "application/xml", "application/protobuf",   "application/xhtml+xml"};
    const bool compressed = type.starts_with("text/") ||
                            std::find(std::begin(kCompressed), std::end(kCompressed), type) != std::end(kCompressed);
    if (!compressed) return type;
    const auto parameters = type.find(';');
    return "application/octet-stream" + (parameters == std::string::npos ? std::string() : type.substr(parameters));
}

// `real`, then `blankCount` blanks, as one gzip stream; the blanks are never held whole.
std::string gzipped(const std::string& real, std::size_t blankCount) {
    z_stream stream{};
    // Run-length matching: what follows the answer is one byte repeated.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_RLE);
    std::string compressed;
    std::string buffer(kPiece, '\0');
    auto feed = [&](const char* data, std::size_t size, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream.avail_in = static_cast<uInt>(size);
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            compressed.append(buffer.data(), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    feed(real.data(), real.size(), Z_NO_FLUSH);
    for (std::size_t left = blankCount; left > 0;) {
        const std::size_t count = std::min(left, kPiece);
        feed(blanks().data(), count, Z_NO_FLUSH);
        left -= count;
    }
    feed(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);
    return compressed;
}

}  // namespace

void UnboundedAnswer::replace(const Fault& fault, httplib::Response& response, const StopSignal& stopping) {
    auto real = std::make_shared<std::string>(realAnswer(response));
    const std::string type = typeLeftUncompressed(response.get_header_value("Content-Type"));
    response.content_provider_ = nullptr;
    response.content_length_ = 0;
    response.is_chunked_content_provider_ = false;
    for (const char* header : {"Content-Type", "Content-Length", "Content-Range", "Accept-Ranges"})
        response.headers.erase(header);
    if (response.status == -1) response.status = 200;

    if (fault.kind == Fault::Kind::GzipBomb) {
        response.set_header("Content-Encoding", "gzip");
        response.set_content(gzipped(*real, fault.bytes), type);
        return;
    }
    const std::size_t total = fault.bytes ? real->size() + fault.bytes : std::numeric_limits<std::size_t>::max();
    response.set_chunked_content_provider(type, [real, total, &stopping](std::size_t offset, httplib::DataSink& sink) {
        if (stopping.raised()) return false;
        if (offset >= total) {
            sink.done();
            return true;
        }
        if (offset < real->size()) return sink.write(real->data() + offset, std::min(kPiece, real->size() - offset));
        return sink.write(blanks().data(), std::min(kPiece, total - offset));
    });
}

}  // namespace server
