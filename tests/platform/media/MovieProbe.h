#pragma once
// What ffprobe reads in a movie: its container, streams and every packet, so tests judge
// a written file by what an outside reader sees.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

struct ProbedPacket {
    double time = 0;  // presentation time, seconds
    double duration = 0;
    int size = 0;
    bool keyFrame = false;
    long long position = -1;  // byte offset of the packet's data in the file; -1 when not told
};

struct ProbedStream {
    std::string codec;
    int width = 0;
    int height = 0;
    std::string pixelFormat;
    std::string averageFrameRate;  // "30/1"
    int sampleRate = 0;
    int channels = 0;
    // The stream's length as its container states it, the last picture's own length included
    // (a fragmented movie's packets carry no duration of their own, so end() stops at the last
    // picture's start).
    double duration = 0;
    std::vector<ProbedPacket> packets;  // in presentation order
    std::vector<bool> keyFramesInFileOrder;

    double start() const { return packets.empty() ? 0 : packets.front().time; }
    double end() const { return packets.empty() ? 0 : packets.back().time + packets.back().duration; }
    // Bits a second over the stream's span.
    double bitRate() const;
};

struct ProbedMovie {
    std::string formatName;
    std::optional<ProbedStream> video;
    std::optional<ProbedStream> audio;
};

// None when ffprobe cannot read the file.
std::optional<ProbedMovie> probeMovie(const std::filesystem::path& movie);

}  // namespace platform::testing
