#include "server/catalogue/MediaGenerator.h"

#include <fstream>

#include "platform/foundation/Log.h"
#include "server/support/ProcessRunner.h"

namespace server {
namespace fs = std::filesystem;

namespace {
// testsrc2's time counter: a box in rows 2 to 37 of every frame, whatever its size.
constexpr int kTestCardCounterHeight = 40;
}  // namespace

const std::vector<MediaGenerator::Quality>& MediaGenerator::qualities() {
    static const std::vector<Quality> list = {{"wvga", {800, 480}, {800, 450}, 900},
                                              {"vga", {640, 480}, {640, 360}, 700},
                                              {"qvga", {320, 240}, {320, 180}, 300},
                                              {"qqvga", {176, 144}, {192, 108}, 150}};
    return list;
}

std::string MediaGenerator::fontFile() {
    for (const char* candidate :
         {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"}) {
        if (fs::exists(candidate)) return candidate;
    }
    return {};
}

std::vector<std::function<void()>> MediaGenerator::jobs(const std::vector<MediaSpec>& media,
                                                        const fs::path& mediaFolder) {
    std::vector<std::function<void()>> list;
    for (const MediaSpec& set : media) {
        if (!set.cutFrom.empty()) continue;  // made in the job of the set it is cut from
        std::vector<MediaSpec> cuts;
        for (const MediaSpec& other : media)
            if (other.cutFrom == set.id) cuts.push_back(other);
        for (const Quality& quality : qualities()) {
            list.emplace_back([set, cuts, quality, mediaFolder] {
                if (!encode(set, quality, mediaFolder) || !segment(set, quality, mediaFolder)) return;
                for (const MediaSpec& cutSet : cuts) {
                    if (cut(cutSet, set, quality, mediaFolder)) segment(cutSet, quality, mediaFolder);
                }
            });
        }
    }
    return list;
}

bool MediaGenerator::complete(const MediaSpec& media, const fs::path& mediaFolder) {
    for (const Quality& quality : qualities()) {
        fs::path folder = mediaFolder / media.id;
        if (!fs::exists(folder / (std::string(quality.tag) + ".mp4"))) return false;
        if (!fs::exists(folder / ("m_" + std::string(quality.tag)) / "index.m3u8")) return false;
    }
    return true;
}

bool MediaGenerator::encode(const MediaSpec& media, const Quality& quality, const fs::path& mediaFolder) {
    fs::path folder = mediaFolder / media.id;
    std::error_code error;
    fs::create_directories(folder, error);
    std::string tag = quality.tag;
    std::string scratch = "making_" + tag + ".mp4";
    std::string seconds = std::to_string(media.seconds);
    // A tone of its own for each set, numbered (m0, m1 ...) or named by its length (l20 ...),
    // kept within an octave and a bit of 440 Hz.
    const int number = media.id.size() > 1 ? std::atoi(media.id.c_str() + 1) : 0;
    const int tone = 440 + 110 * (number % 8);

    std::string titleFile = "title_" + tag + ".txt";
    std::ofstream(folder / titleFile, std::ios::binary | std::ios::trunc) << media.title;
    const bool advert = media.look == MediaSpec::Look::Advert;
    const Frame frame = advert ? quality.advert : quality.sample;
    int fontSize = std::max(10, frame.height / (advert ? 10 : 12));
    std::string font = fontFile();
    // A sample's title goes where no player draws over the picture while its bars show: midway
    // (46 of 180) between the embedded player's top bar (its first 32 of 180 points) and its
    // large play symbol (from 60), the tightest of the players' free bands (in full screen the
    // top bar ends at 40 of 320 points and the pause symbol starts at 128). The box's border
    // grows with the letters, so that the box fits that band at the smallest frame too.
    const int boxBorder = advert ? 6 : std::max(2, fontSize / 6);
    std::string drawText = "drawtext=fontfile=" + font + ":textfile=" + titleFile +
                           ":fontsize=" + std::to_string(fontSize) +
                           ":fontcolor=white:box=1:boxcolor=black@0.5:boxborderw=" + std::to_string(boxBorder) +
                           ":x=(w-tw)/2:y=" + (advert ? "(h-th)/2" : "h*46/180-th/2");
    if (advert) {
        // The ad's mark, in the one corner the players keep free during an ad: the others
        // hold the full-screen back button, the count-down and the details button.
        drawText += ",drawtext=fontfile=" + font + ":text=广告:fontsize=" + std::to_string(fontSize * 3 / 4) +
                    ":fontcolor=white:box=1:boxcolor=0xE8541A@0.9:boxborderw=4:x=" + std::to_string(frame.width / 40) +
                    ":y=h-th-" + std::to_string(frame.height / 30);
    }
    const std::string width = std::to_string(frame.width), height = std::to_string(frame.height);
    // The test card draws a time counter into its top left corner, at the same size whatever
    // the frame's, right under the players' titles: it is drawn taller by that strip, which
    // is cut off, so the colour bars and the moving pattern stay and the counter goes.
    const std::string picture = advert ? "gradients=size=" + width + "x" + height + ":rate=24:duration=" + seconds +
                                             ":c0=0xF9A03F:c1=0xE8541A:c2=0x2BB673:nb_colors=3:speed=0.02"
                                       : "testsrc2=size=" + width + "x" +
                                             std::to_string(frame.height + kTestCardCounterHeight) +
                                             ":rate=24:duration=" + seconds + ",crop=" + width + ":" + height +
                                             ":0:" + std::to_string(kTestCardCounterHeight);

    std::vector<std::string> encode = {
        "ffmpeg",   "-hide_banner",
        "-nostdin", "-loglevel",
        "error",    "-y",
        "-f",       "lavfi",
        "-i",       picture,
        "-f",       "lavfi",
        "-i",       "sine=frequency=" + std::to_string(tone) + ":sample_rate=44100:duration=" + seconds};
    std::vector<std::string> output = {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                                       // One thread: the sets and qualities are made side by side already,
                                       // and the encoder's own threads cost a quarter more in all.
                                       "-threads", "1",
                                       // A key frame every segment length, so the stream cuts into equal segments.
                                       "-g", std::to_string(24 * kSegmentSeconds), "-keyint_min",
                                       std::to_string(24 * kSegmentSeconds), "-sc_threshold", "0", "-b:v",
                                       std::to_string(quality.videoBitrate) + "k", "-c:a", "aac", "-b:a", "64k",
                                       "-shortest", "-movflags", "+faststart", scratch};

    std::vector<std::string> withTitle = encode;
    if (!font.empty()) {
        withTitle.push_back("-vf");
        withTitle.push_back(drawText);
    }
    withTitle.insert(withTitle.end(), output.begin(), output.end());
    bool encoded = ProcessRunner::run(withTitle, folder, "ffmpeg_" + tag + ".log");
    if (!encoded && !font.empty()) {
        // Without drawtext (an ffmpeg built without freetype) the pattern plays untitled.
        std::vector<std::string> plain = encode;
        plain.insert(plain.end(), output.begin(), output.end());
        encoded = ProcessRunner::run(plain, folder, "ffmpeg_" + tag + ".log");
    }
    fs::remove(folder / titleFile, error);
    if (!encoded) {
        platform::logError("server", "ffmpeg could not make " + media.id + "/" + tag);
        return false;
    }
    fs::remove(folder / ("ffmpeg_" + tag + ".log"), error);  // kept only when something failed
    fs::rename(folder / scratch, folder / (tag + ".mp4"), error);
    return !error;
}

bool MediaGenerator::cut(const MediaSpec& media, const MediaSpec& longer, const Quality& quality,
                         const fs::path& mediaFolder) {
    const fs::path folder = mediaFolder / media.id;
    std::error_code error;
    fs::create_directories(folder, error);
    const std::string tag = quality.tag;
    const std::string scratch = "making_" + tag + ".mp4";
    const std::string log = "ffmpeg_" + tag + ".log";
    // Its length is a whole number of segments, so the cut falls on a key frame.
    const bool copied = ProcessRunner::run(
        {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-i", "../" + longer.id + "/" + tag + ".mp4",
         "-t", std::to_string(media.seconds), "-c", "copy", "-movflags", "+faststart", scratch},
        folder, log);
    if (!copied) {
        platform::logError("server", "ffmpeg could not cut " + media.id + "/" + tag + " from " + longer.id);
        return false;
    }
    fs::remove(folder / log, error);
    fs::rename(folder / scratch, folder / (tag + ".mp4"), error);
    return !error;
}

bool MediaGenerator::segment(const MediaSpec& media, const Quality& quality, const fs::path& mediaFolder) {
    const fs::path folder = mediaFolder / media.id;
    const std::string tag = quality.tag;
    std::error_code error;
    fs::path streamScratch = folder / ("making_m_" + tag);
    fs::path stream = folder / ("m_" + tag);
    fs::remove_all(streamScratch, error);
    fs::create_directories(streamScratch, error);
    const std::vector<std::string> segments = {"ffmpeg",
                                               "-hide_banner",
                                               "-nostdin",
                                               "-loglevel",
                                               "error",
                                               "-y",
                                               "-i",
                                               "../" + tag + ".mp4",
                                               "-c",
                                               "copy",
                                               "-f",
                                               "hls",
                                               "-hls_time",
                                               std::to_string(kSegmentSeconds),
                                               "-hls_list_size",
                                               "0",
                                               "-hls_playlist_type",
                                               "vod",
                                               "-hls_segment_filename",
                                               "seg_%03d.ts",
                                               "index.m3u8"};
    if (!ProcessRunner::run(segments, streamScratch, "ffmpeg.log")) {
        platform::logError("server", "ffmpeg could not segment " + media.id + "/" + tag);
        return false;
    }
    fs::remove(streamScratch / "ffmpeg.log", error);
    fs::remove_all(stream, error);
    fs::rename(streamScratch, stream, error);
    return !error;
}

}  // namespace server
