/*
 * Has ffprobe write a JSON report on a movie to a temporary file, then turns that report into a
 * ProbedMovie. Streams are read before packets, because a packet names its stream only by index.
 * Packets are sorted by time at the end, which start(), end() and bitRate() rely on.
 */
#include "tests/platform/media/MovieProbe.h"

#include <unistd.h>

#include <algorithm>

#include "platform/foundation/Json.h"
#include "tests/platform/media/MediaFixtures.h"

namespace platform::testing {
namespace {

// The report gives some numbers as quoted strings and others bare, so both forms are taken. Text
// that is not a number makes std::stod throw.
double number(const Value& value) {
    const auto& text = value.text();
    return text.empty() ? value.doubleValue() : std::stod(text);
}

}  // namespace

// Payload bits only, without container overhead: 75,000 bytes over 1 s give 600,000. No packets or
// an empty span give 0.
double ProbedStream::bitRate() const {
    double bits = 0;
    for (const auto& packet : packets) bits += packet.size * 8.0;
    double span = end() - start();
    return span > 0 ? bits / span : 0;
}

std::optional<ProbedMovie> probeMovie(const std::filesystem::path& movie) {
    auto report = std::filesystem::temp_directory_path() / ("probe-" + std::to_string(::getpid()) + ".json");
    auto run = runProcess({"ffprobe", "-v", "error", "-of", "json", "-show_format", "-show_streams", "-show_packets",
                           "-o", report.string(), movie.string()});
    // Read and removed before the exit code is checked, so a failed run leaves no report behind.
    auto text = readFile(report);
    std::filesystem::remove(report);
    if (!run || run->exitCode != 0) return std::nullopt;
    auto json = json::parse(text);
    if (!json) return std::nullopt;
    ProbedMovie probed;
    probed.formatName = (*json)["format"]["format_name"].text();
    std::vector<int> kinds;  // stream index → 0 video, 1 audio
    const auto& streams = (*json)["streams"];
    for (std::size_t i = 0; i < streams.count(); ++i) {
        const auto& entry = streams.at(i);
        ProbedStream stream;
        stream.codec = entry["codec_name"].text();
        stream.width = entry["width"].intValue();
        stream.height = entry["height"].intValue();
        stream.pixelFormat = entry["pix_fmt"].text();
        stream.averageFrameRate = entry["avg_frame_rate"].text();
        stream.sampleRate = entry["sample_rate"].isNilOrNull() ? 0 : static_cast<int>(number(entry["sample_rate"]));
        stream.channels = entry["channels"].intValue();
        stream.duration = entry["duration"].isNilOrNull() ? 0 : number(entry["duration"]);
        bool video = entry["codec_type"].text() == "video";
        kinds.push_back(video ? 0 : 1);
        (video ? probed.video : probed.audio) = stream;
    }
    const auto& packets = (*json)["packets"];
    for (std::size_t i = 0; i < packets.count(); ++i) {
        const auto& entry = packets.at(i);
        auto index = static_cast<std::size_t>(entry["stream_index"].intValue());
        // A negative index becomes huge in the cast and is skipped here too.
        if (index >= kinds.size()) continue;
        auto& stream = kinds[index] == 0 ? probed.video : probed.audio;
        // Noted before the sort below, since key-frame spacing is counted in file order, which
        // differs from presentation order when pictures are reordered.
        stream->keyFramesInFileOrder.push_back(entry["flags"].text().find('K') != std::string::npos);
        stream->packets.push_back({number(entry["pts_time"]), number(entry["duration_time"]),
                                   static_cast<int>(number(entry["size"])),
                                   entry["flags"].text().find('K') != std::string::npos,
                                   entry["pos"].isNilOrNull() ? -1 : static_cast<long long>(number(entry["pos"]))});
    }
    for (auto* stream : {&probed.video, &probed.audio})
        if (*stream)
            std::sort((*stream)->packets.begin(), (*stream)->packets.end(),
                      [](const auto& a, const auto& b) { return a.time < b.time; });
    return probed;
}

}  // namespace platform::testing
