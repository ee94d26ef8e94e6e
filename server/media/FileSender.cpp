#include "server/media/FileSender.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "platform/foundation/Paths.h"
#include "server/Replies.h"

namespace server {
namespace fs = std::filesystem;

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

void FileSender::send(Exchange& exchange, const fs::path& folder, const std::string& relative) const {
    fs::path file = folder / relative;
    std::error_code error;
    if (relative.empty() || !platform::paths::isInside(file, folder) || !fs::is_regular_file(file, error)) {
        replies::html(exchange.response, "404", "Not Found", 404);
        return;
    }
    std::size_t size = static_cast<std::size_t>(fs::file_size(file, error));
    auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
    std::size_t pace = exchange.bytesPerSecond;
    const StopSignal& stopping = stopping_;

    // Writes [offset, offset + length) in pieces; with a pace, a tenth of a second's worth
    // at a time. Ends the transfer (false) when the server stops.
    auto writeRange = [stream, pace, &stopping](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        std::size_t piece = pace > 0 ? std::max<std::size_t>(1, pace / 10) : 64 * 1024;
        std::vector<char> buffer(std::min(piece, length));
        stream->seekg(static_cast<std::streamoff>(offset));
        std::size_t count = std::min(buffer.size(), length);
        stream->read(buffer.data(), static_cast<std::streamsize>(count));
        if (stream->gcount() <= 0) return false;
        if (!sink.write(buffer.data(), static_cast<std::size_t>(stream->gcount()))) return false;
        if (pace > 0 && !stopping.waitFor(0.1)) return false;
        return true;
    };

    std::string type = contentType(file);
    if (exchange.ignoreRange) {
        // A server that does not know ranges: 200 and the whole file, whatever was asked.
        // cpp-httplib applies ranges only to answers of known length, so the length goes
        // in by hand and the body is sent as one without it.
        exchange.response.status = 200;
        exchange.response.set_header("Content-Length", std::to_string(size));
        exchange.response.set_content_provider(
            type, [writeRange, size](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= size) {
                    sink.done();
                    return true;
                }
                return writeRange(offset, size - offset, sink);
            });
        return;
    }
    exchange.response.set_header("Accept-Ranges", "bytes");
    exchange.response.set_content_provider(size, type, [writeRange](std::size_t offset, std::size_t length,
                                                                    httplib::DataSink& sink) {
        return writeRange(offset, length, sink);
    });
}

}  // namespace server
