// Play information, the generated media and how it is served: MP4 files that probe with
// the expected streams, byte ranges, and segmented streams whose segments exist.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "server/Site.h"
#include "server/StandInServer.h"
#include "tests/server/HttpFetch.h"
#include "tests/server/TestServer.h"

namespace server::testing {
namespace {

using platform::Value;

// What a program prints, run with a fixed argument vector (no shell).
std::string outputOf(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;  // made before the fork: the child only calls exec
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return output;
}

// ffprobe's JSON description of a file.
Value probe(const std::filesystem::path& file) {
    auto parsed = platform::json::parse(
        outputOf({"ffprobe", "-v", "error", "-print_format", "json", "-show_streams", "-show_format", file.string()}));
    return parsed ? *parsed : Value();
}

// The picture a movie shows at a moment, as ffmpeg decodes it.
struct Picture {
    int width = 0, height = 0;
    std::string rgb;  // three bytes a pixel, row after row
    const unsigned char* at(int x, int y) const {
        return reinterpret_cast<const unsigned char*>(rgb.data()) +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    }
};

Picture pictureAt(const std::filesystem::path& file, double seconds, int width, int height) {
    return {width, height,
            outputOf({"ffmpeg", "-v", "error", "-nostdin", "-ss", std::to_string(seconds), "-i", file.string(),
                      "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"})};
}

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

class MediaTest : public ServerTest {
protected:
    std::filesystem::path mediaFolder() { return testDataFolder() / "media"; }
    Value playInfo(const std::string& flvid, const std::string& token = {}) {
        return jsonOf(fetch(url("/mobile/" + flvid + "/?src=3gapi" + (token.empty() ? "" : "&token=" + token))));
    }
};

TEST_F(MediaTest, GeneratedMp4sProbeWithVideoAndAudioOfTheirQuality) {
    struct Expected {
        const char* tag;
        int width, height;
    };
    for (Expected expected : {Expected{"wvga", 800, 480}, Expected{"vga", 640, 480}, Expected{"qvga", 320, 240},
                              Expected{"qqvga", 176, 144}}) {
        Value description = probe(mediaFolder() / "m1" / (std::string(expected.tag) + ".mp4"));
        ASSERT_EQ(description["streams"].count(), 2u) << expected.tag;
        const Value& video = description["streams"].at(0)["codec_type"].text() == "video"
                                 ? description["streams"].at(0)
                                 : description["streams"].at(1);
        const Value& audio =
            &video == &description["streams"].at(0) ? description["streams"].at(1) : description["streams"].at(0);
        EXPECT_EQ(video["codec_name"].text(), "h264") << expected.tag;
        EXPECT_EQ(video["width"].integerValue(), expected.width);
        EXPECT_EQ(video["height"].integerValue(), expected.height);
        EXPECT_EQ(audio["codec_name"].text(), "aac") << expected.tag;
        EXPECT_NEAR(platform::doubleValueOfText(description["format"]["duration"].text()), 8.0, 0.2);
    }
}

// The players draw their own words over a video: the embedded one its title along its top
// and its time label over its slider along its foot, the full-screen one the video's title
// and its slider the same way. The sample videos had their title burned in just above the
// foot, under the time label and the slider, and the test card's time counter in the top
// left corner, under the players' titles. Their words (the title's white letters on a
// darkened box, the counter's box a quarter bright; the card itself has neither) belong in
// the band between the top bars and the middle's play symbol alone: 32 to 60 of the embedded
// player's 180 points, the tightest of the players' free bands, at every quality.
TEST_F(MediaTest, SampleVideosCarryWordsOnlyWhereNoPlayerDrawsItsOwn) {
    struct Quality {
        const char* tag;
        int width, height;
    };
    const Quality qualities[] = {{"wvga", 800, 480}, {"vga", 640, 480}, {"qvga", 320, 240}, {"qqvga", 176, 144}};
    struct Moment {
        const char* set;
        double seconds;
    };
    const Moment moments[] = {{"m0", 1}, {"l65", 30}};
    // The test card's counter: 100 × 36 pixels at the top left, whatever the frame's size.
    constexpr int kCornerWidth = 104, kCornerHeight = 40;
    auto letter = [](const unsigned char* pixel) { return std::min({pixel[0], pixel[1], pixel[2]}) > 200; };
    auto dark = [](const unsigned char* pixel) { return std::max({pixel[0], pixel[1], pixel[2]}) < 100; };
    for (const Moment& moment : moments) {
        for (const Quality& quality : qualities) {
            SCOPED_TRACE(std::string(moment.set) + "/" + quality.tag);
            const Picture picture = pictureAt(mediaFolder() / moment.set / (std::string(quality.tag) + ".mp4"),
                                              moment.seconds, quality.width, quality.height);
            ASSERT_EQ(picture.rgb.size(), std::size_t(quality.width) * std::size_t(quality.height) * 3);
            const int bandTop = quality.height * 32 / 180, bandBottom = quality.height * 60 / 180;
            const int cornerHeight = std::min(kCornerHeight, bandTop);
            std::size_t lettersInBand = 0, lettersElsewhere = 0, darkElsewhere = 0, darkInCorner = 0;
            for (int y = 0; y < picture.height; ++y) {
                const bool inBand = y >= bandTop && y < bandBottom;
                for (int x = 0; x < picture.width; ++x) {
                    const unsigned char* pixel = picture.at(x, y);
                    if (letter(pixel)) ++(inBand ? lettersInBand : lettersElsewhere);
                    if (inBand || !dark(pixel)) continue;
                    ++darkElsewhere;
                    darkInCorner += x < kCornerWidth && y < cornerHeight;
                }
            }
            const std::size_t bandArea = std::size_t(quality.width) * std::size_t(bandBottom - bandTop);
            const std::size_t elsewhereArea = std::size_t(quality.width) * std::size_t(quality.height) - bandArea;
            EXPECT_GT(lettersInBand, bandArea / 50) << "the title, in its band";
            EXPECT_EQ(lettersElsewhere, 0u) << "letters under the players' bars or symbols";
            EXPECT_LT(darkInCorner, std::size_t(kCornerWidth * cornerHeight) / 10)
                << "the counter's box, under the players' titles";
            EXPECT_LT(darkElsewhere, elsewhereArea / 200) << "a box under the players' bars or symbols";
        }
    }
}

// The site's ads fill the players (the embedded one is 320 × 180 points, the tall phone's
// full screen 568 × 320): a 4:3 ad played letterboxed, its badges half over the black bars.
TEST_F(MediaTest, TheAdsFramesHaveThePlayersAspect) {
    constexpr int kPlayerWidth = 320, kPlayerHeight = 180;
    for (const char* tag : {"wvga", "vga", "qvga", "qqvga"}) {
        SCOPED_TRACE(tag);
        Value description = probe(mediaFolder() / "ad" / (std::string(tag) + ".mp4"));
        const Value* video = nullptr;
        for (const Value& stream : description["streams"].array())
            if (stream["codec_type"].text() == "video") video = &stream;
        ASSERT_TRUE(video);
        const std::int64_t width = (*video)["width"].integerValue(), height = (*video)["height"].integerValue();
        ASSERT_GT(height, 0);
        EXPECT_EQ(width * kPlayerHeight, height * kPlayerWidth) << width << " × " << height;
    }
}

TEST_F(MediaTest, PlayInformationListsEveryQualityInBothForms) {
    Value info = playInfo("100001")["info"];
    ASSERT_TRUE(info.isDictionary());
    std::vector<std::string> tags;
    for (const Value& file : info["rfiles"].array()) {
        tags.push_back(file["type"].text());
        EXPECT_EQ(file["totaltime"].text(), "8000");
        EXPECT_TRUE(platform::contains(file["url"].text(), "&t=")) << "the play token follows an ampersand";
        EXPECT_EQ(fetch(file["url"].text(), FetchOptions::withRange("0-0")).status, 206) << file["type"].text();
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"wvga", "m_wvga", "vga", "m_vga", "qvga", "m_qvga", "qqvga", "m_qqvga"}));
    EXPECT_FALSE(info["textid"].text().empty());
    EXPECT_EQ(info["cid"].text(), "Tavo");
    EXPECT_TRUE(playInfo("999999")["info"].isNil());
}

// Videos listed 03:51 played the 8-second samples: the player's time label said one length
// and the video ended at another. Every video of the site is listed, in its record and its
// play information, with the length of each file it plays, progressive or segmented.
TEST_F(MediaTest, EveryVideoIsListedWithTheLengthOfTheFilesItPlays) {
    const std::string ownersToken = server().site().accounts().userHexOf(StandInServer::demoAccount());
    std::map<std::string, double> secondsOf;  // by path below the media folder, each file read once
    auto lengthOf = [&](const std::string& path) {
        auto [known, fresh] = secondsOf.emplace(path, -1.0);
        if (!fresh) return known->second;
        const std::filesystem::path file = mediaFolder() / path;
        if (path.ends_with(".m3u8")) {
            double total = 0;
            for (const std::string& line : platform::split(fileBytes(file), "\n"))
                if (line.starts_with("#EXTINF:")) total += platform::doubleValueOfText(line.substr(8));
            known->second = total;
        } else {
            known->second = platform::doubleValueOfText(probe(file)["format"]["duration"].text());
        }
        return known->second;
    };
    std::set<std::string> lengths;
    std::vector<std::string> wrong;  // "<video> <type>: listed <ms>, plays <file> of <s>"
    for (const std::string& flvid : server().site().catalogue().videoIds()) {
        const std::string listed = server().site().catalogue().record(flvid)["totaltime"].text();
        const Value files = playInfo(flvid, ownersToken)["info"]["rfiles"];
        ASSERT_GT(files.count(), 0u) << flvid;
        for (const Value& file : files.array()) {
            const std::string address = file["url"].text();
            const auto start = address.find("/media/") + 7;
            const std::string path = address.substr(start, address.find('?') - start);
            const double seconds = lengthOf(path);
            if (file["totaltime"].text() != listed ||
                std::abs(seconds * 1000 - platform::doubleValueOfText(listed)) > 100)
                wrong.push_back(flvid + " " + file["type"].text() + ": listed " + file["totaltime"].text() +
                                " ms, plays " + path + " of " + std::to_string(seconds) + " s");
        }
        lengths.insert(listed);
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " files of another length than listed, first "
                               << (wrong.empty() ? "" : wrong.front()) << ", last "
                               << (wrong.empty() ? "" : wrong.back());
    EXPECT_GT(lengths.size(), 2u) << "lengths of a few kinds, not one for all";
}

TEST_F(MediaTest, RangeRequestGetsThoseBytes) {
    std::string whole = fileBytes(mediaFolder() / "m0" / "vga.mp4");
    ASSERT_GT(whole.size(), 1000u);
    Fetched part = fetch(url("/media/m0/vga.mp4"), FetchOptions::withRange("100-199"));
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.headers["content-range"], "bytes 100-199/" + std::to_string(whole.size()));
    EXPECT_EQ(part.body, whole.substr(100, 100));

    Fetched tail = fetch(url("/media/m0/vga.mp4"), FetchOptions::withRange(std::to_string(whole.size() - 10) + "-"));
    EXPECT_EQ(tail.body, whole.substr(whole.size() - 10));
    Fetched all = fetch(url("/media/m0/vga.mp4"));
    EXPECT_EQ(all.status, 200);
    EXPECT_EQ(all.body, whole);
}

// As web servers do: a range with no byte in the file is refused with the file's size, so
// a client that holds the whole file learns it is complete.
TEST_F(MediaTest, ARangeAtOrPastTheEndIsNotSatisfiable) {
    std::string whole = fileBytes(mediaFolder() / "m0" / "vga.mp4");
    const std::string size = std::to_string(whole.size());
    struct Case {
        std::string range;
        long status;
    };
    const Case cases[] = {
        {size + "-", 416},
        {std::to_string(whole.size() + 10) + "-", 416},
        {size + "-" + std::to_string(whole.size() + 5), 416},
        {std::to_string(whole.size() - 1) + "-", 206},
        {"-5", 206},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        Fetched answer = fetch(url("/media/m0/vga.mp4"), FetchOptions::withRange(c.range));
        EXPECT_EQ(answer.status, c.status);
        if (c.status != 416) continue;
        EXPECT_EQ(answer.headers["content-range"], "bytes */" + size);
        EXPECT_EQ(answer.headers["content-length"], std::to_string(answer.body.size())) << "no underflowed length";
    }
}

TEST_F(MediaTest, FilesNameTheirVersionAndARangeHoldsOnlyForIt) {
    std::string whole = fileBytes(mediaFolder() / "m0" / "vga.mp4");
    Fetched all = fetch(url("/media/m0/vga.mp4"));
    std::string etag = all.headers["etag"];
    std::string date = all.headers["last-modified"];
    ASSERT_TRUE(platform::hasPrefix(etag, "\"")) << "a strong tag: " << etag;
    ASSERT_TRUE(platform::hasSuffix(date, " GMT")) << date;

    struct Case {
        const char* name;
        std::string ifRange;
        long status;
        std::string body;
    };
    const Case cases[] = {
        {"its tag", etag, 206, whole.substr(100, 100)},
        {"its date", date, 206, whole.substr(100, 100)},
        {"another tag", "\"1-2-3\"", 200, whole},
        {"its tag, weak", "W/" + etag, 200, whole},
        {"another date", "Thu, 01 Jan 1970 00:00:00 GMT", 200, whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fetched answer = fetch(url("/media/m0/vga.mp4"), FetchOptions::withRange("100-199", c.ifRange));
        EXPECT_EQ(answer.status, c.status);
        EXPECT_TRUE(answer.body == c.body);
        EXPECT_EQ(answer.headers["etag"], etag);
    }
}

TEST_F(MediaTest, AReplacedFileIsAnotherVersionUntilRestored) {
    struct Restore {
        ~Restore() { testServer().site().restoreMedia("m0/qqvga.mp4"); }
    } restore;
    const std::string address = url("/media/m0/qqvga.mp4");
    Fetched original = fetch(address);

    server().site().replaceMedia("m0/qqvga.mp4", "replaced bytes");
    Fetched first = fetch(address);
    EXPECT_EQ(first.body, "replaced bytes");
    EXPECT_NE(first.headers["etag"], original.headers["etag"]);
    EXPECT_NE(first.headers["last-modified"], original.headers["last-modified"]);
    EXPECT_EQ(fetch(address, FetchOptions::withRange("9-", original.headers["etag"])).body, "replaced bytes");
    EXPECT_EQ(fetch(address, FetchOptions::withRange("9-", first.headers["etag"])).body, "bytes");

    server().site().replaceMedia("m0/qqvga.mp4", "bytes replaced again");
    Fetched second = fetch(address, FetchOptions::withRange("9-", first.headers["last-modified"]));
    EXPECT_EQ(second.status, 200) << "two replacements never share a date";
    EXPECT_EQ(second.body, "bytes replaced again");

    server().site().restoreMedia("m0/qqvga.mp4");
    Fetched restored = fetch(address);
    EXPECT_TRUE(restored.body == original.body);
    EXPECT_EQ(restored.headers["etag"], original.headers["etag"]);
}

TEST_F(MediaTest, SegmentedStreamListsSegmentsThatExist) {
    std::string playlistUrl;
    Value answer = playInfo("100002");
    for (const Value& file : answer["info"]["rfiles"].array()) {
        if (file["type"].text() == "m_vga") playlistUrl = file["url"].text();
    }
    ASSERT_FALSE(playlistUrl.empty());
    Fetched playlist = fetch(playlistUrl);
    ASSERT_EQ(playlist.status, 200);
    EXPECT_EQ(playlist.headers["content-type"], "application/vnd.apple.mpegurl");
    std::string folder = playlistUrl.substr(0, playlistUrl.rfind('/') + 1);
    int segments = 0;
    for (const std::string& line : platform::split(playlist.body, "\n")) {
        if (line.empty() || line[0] == '#') continue;
        Fetched segment = fetch(folder + line);
        EXPECT_EQ(segment.status, 200) << line;
        EXPECT_GT(segment.body.size(), 188u) << line;
        ++segments;
    }
    EXPECT_EQ(segments, 4) << "8 seconds in segments of 2";
}

TEST_F(MediaTest, PathsNeverLeaveTheirFolder) {
    for (const char* path : {"/media/../catalogue/videos.json", "/media/%2e%2e/stamp", "/pic/../state/accounts.json",
                             "/media/m0/none.mp4"}) {
        EXPECT_EQ(fetch(url(path)).status, 404) << path;
    }
}

TEST_F(MediaTest, VideosUnderReviewPlayOnlyWithTheirOwnersToken) {
    std::string owner = StandInServer::demoAccount();
    std::string reviewed;
    // The review videos are the last three of the catalogue; find one in state 21.
    for (int id = 100001; id < 101000 && reviewed.empty(); ++id) {
        const auto* video = server().site().catalogue().video(std::to_string(id));
        if (video && video->get("video_status").integerValue() == 21) reviewed = std::to_string(id);
    }
    ASSERT_FALSE(reviewed.empty());
    std::string token = server().site().accounts().userHexOf(owner);
    EXPECT_TRUE(playInfo(reviewed)["info"].isNil());
    EXPECT_TRUE(playInfo(reviewed, "not-the-owner")["info"].isNil());
    EXPECT_TRUE(playInfo(reviewed, token)["info"].isDictionary());
}

TEST_F(MediaTest, PicturesAreServedWithTheirType) {
    Value channels = jsonOf(fetch(url("/mobile/100001/?src=3gapi")));
    Fetched picture = fetch(channels["info"]["img"].text());
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.headers["content-type"], "image/jpeg");
    EXPECT_EQ(picture.body.substr(0, 2), "\xff\xd8");
    Fetched icon = fetch(url("/pic/icons/ios/icon_home_normal.png?icon_verion=1"));
    EXPECT_EQ(icon.body.substr(1, 3), "PNG");
}

}  // namespace
}  // namespace server::testing
