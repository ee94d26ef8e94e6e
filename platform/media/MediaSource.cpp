#include "platform/media/MediaSource.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include "platform/foundation/Paths.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"

namespace platform {
namespace {

constexpr const char* kNetworkProtocols = "http,https,tcp,tls,crypto";
constexpr const char* kLocalProtocols = "file";
// A connection that delivers nothing for this long fails the item instead of hanging.
constexpr const char* kReadTimeoutMicroseconds = "15000000";
// A connection that drops part way is taken up again where it stopped (a range request),
// at once and after a second; a source that keeps dropping fails the item.
constexpr const char* kReconnectDelayMaxSeconds = "2";

// Lives in the context's opaque slot from open to close.
struct OpenGuard {
    MediaSource::Kind kind;
    int (*defaultOpen)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**);
    const std::atomic<bool>* cancelled;
};

bool isNetworkAddress(std::string_view address) {
    std::string lower = lowercased(address.substr(0, 8));
    return hasPrefix(lower, "http://") || hasPrefix(lower, "https://");
}

// The absolute path a local address names. Relative paths are refused: FFmpeg would read
// them from the working folder, not from the home they would be checked against.
std::optional<std::string> localPath(std::string_view address) {
    std::string path;
    if (hasPrefix(lowercased(address.substr(0, 7)), "file://"))
        path = percentDecode(address.substr(7));
    else if (hasPrefix(address, "file:"))
        path = address.substr(5);
    else
        path = address;
    if (!hasPrefix(path, "/")) return std::nullopt;  // also file://host/..., which is not local
    return path;
}

bool isInsideHome(const std::string& path) { return paths::isInside(path, paths::home()); }

// Every open the demuxer makes on its own (playlist segments, keys) passes here.
int guardedOpen(AVFormatContext* context, AVIOContext** io, const char* url, int flags, AVDictionary** options) {
    auto* guard = static_cast<OpenGuard*>(context->opaque);
    std::string_view address(url ? url : "");
    bool allowed = false;
    if (guard->kind == MediaSource::Kind::Network) {
        if (hasPrefix(address, "crypto+"))
            address.remove_prefix(7);
        else if (hasPrefix(address, "crypto:"))
            address.remove_prefix(7);
        allowed = isNetworkAddress(address);
    } else {
        auto path = localPath(address);
        allowed = path && isInsideHome(*path);
    }
    if (!allowed) return AVERROR(EPERM);
    return guard->defaultOpen(context, io, url, flags, options);
}

int interrupted(void* opaque) {
    auto* guard = static_cast<OpenGuard*>(opaque);
    return guard->cancelled && guard->cancelled->load() ? 1 : 0;
}

Error error(int code, std::string message) { return MediaError::make(code, std::move(message)); }

}  // namespace

std::string ffmpegErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void MediaSource::Closer::operator()(AVFormatContext* context) const {
    if (!context) return;
    auto* guard = static_cast<OpenGuard*>(context->opaque);
    avformat_close_input(&context);
    delete guard;
}

Result<MediaSource::Target> MediaSource::classify(std::string_view address) {
    if (isNetworkAddress(address)) return Target{Kind::Network, std::string(address)};
    auto path = localPath(address);
    if (!path) return error(MediaError::NotAllowed, "only http, https and local files may be played");
    if (!isInsideHome(*path)) return error(MediaError::NotAllowed, "local files must lie in the app's folders");
    return Target{Kind::LocalFile, "file:" + *path};
}

Result<MediaSource::Context> MediaSource::open(std::string_view address, const std::atomic<bool>* cancelled) {
    auto target = classify(address);
    if (!target) return target.error();
    return open(*target, cancelled);
}

Result<MediaSource::Context> MediaSource::open(const Target& target, const std::atomic<bool>* cancelled) {
    // Failures come back as values; FFmpeg's own chatter would only repeat them on stderr.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)quiet;
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) return error(MediaError::OpenFailed, "out of memory");
    auto* guard = new OpenGuard{target.kind, raw->io_open, cancelled};
    raw->opaque = guard;
    raw->io_open = guardedOpen;
    raw->interrupt_callback = {interrupted, guard};

    const bool network = target.kind == Kind::Network;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", network ? kNetworkProtocols : kLocalProtocols, 0);
    if (network) {
        av_dict_set(&options, "rw_timeout", kReadTimeoutMicroseconds, 0);
        av_dict_set(&options, "reconnect", "1", 0);
        av_dict_set(&options, "reconnect_delay_max", kReconnectDelayMaxSeconds, 0);
    }
    int status = avformat_open_input(&raw, target.location.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (status < 0) {
        // avformat_open_input frees the context on failure, the guard is ours.
        delete guard;
        return error(MediaError::OpenFailed, ffmpegErrorText(status));
    }
    Context context(raw);
    status = avformat_find_stream_info(context.get(), nullptr);
    if (status < 0) return error(MediaError::OpenFailed, ffmpegErrorText(status));
    if (cancelled && cancelled->load()) return error(MediaError::OpenFailed, "cancelled");
    return context;
}

}  // namespace platform
