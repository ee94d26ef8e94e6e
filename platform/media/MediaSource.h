#pragma once
// Opens a media address with libavformat under the player's rules.
//
// Only http and https addresses, and files inside the app's home folder, are opened.
// The rule holds for everything the demuxer opens on its own as well (the segments and
// keys of a playlist): the protocol whitelist names only the network protocols for a
// network address ("file" only for a local one), and a guard in front of every nested
// open checks the address again. Opening polls a cancel flag, so a stop from another
// thread ends a hanging connection at once.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "platform/media/MediaError.h"

struct AVFormatContext;

namespace platform {

class MediaSource {
public:
    enum class Kind { Network, LocalFile };
    struct Target {
        Kind kind = Kind::Network;
        std::string location;  // the URL for FFmpeg: the address, or "file:" and the path
    };

    struct Closer {
        void operator()(AVFormatContext* context) const;
    };
    using Context = std::unique_ptr<AVFormatContext, Closer>;

    // Which kind of source an address is, or why it may not be opened.
    static Result<Target> classify(std::string_view address);
    // Opens and probes the streams. Blocks on the network: call it off the main thread.
    // `cancelled` (may be null) must outlive the returned context.
    static Result<Context> open(const Target& target, const std::atomic<bool>* cancelled);
    static Result<Context> open(std::string_view address, const std::atomic<bool>* cancelled);
};

// Text of an FFmpeg error code.
std::string ffmpegErrorText(int code);

}  // namespace platform
