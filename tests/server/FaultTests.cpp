// Every injected fault gives the answer that the client classifies as the intended
// failure: 2 connection failure, 3 error page or error code, 4 no "num", 5 time-out.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "platform/graphics/Image.h"
#include "platform/graphics/PictureDecoder.h"
#include "tests/server/HttpFetch.h"
#include "tests/server/SignedRequest.h"
#include "tests/server/TestServer.h"
#include "tests/support/RealTimeWait.h"

namespace server::testing {
namespace {

// Checks faults first as text and then at work. The text tests run Fault::parse over tables of
// command-line spellings and need no server. The FaultTest cases arm a fault by request type or by
// path, fetch over HTTP and examine the failure class, body, headers or request log. A fault armed
// on the shared server() lasts beyond one request, until its count runs out, another replaces it
// or clear() is called, so the order of arming and fetching matters. Cases that stop a server
// start a second one of their own.
TEST(FaultTextTest, CommandLineFaultsReadAsTheirKindValueAndCount) {
    struct Case {
        const char* text;
        std::optional<Fault::Kind> kind;  // nothing: refused
        double value = 0;                 // the kind's own number, when it has one
        // What a fault written without a count holds: -1, meaning it is not used up.
        int remaining = -1;
    };
    // The accepted rows include bare kinds, which take a default: html-page gives status 200,
    // error-code gives 1, delay gives 0. The refused rows cover unknown kinds, numbers out of
    // range or unreadable, a number on a kind that takes none (not-found:3) and a count of zero or
    // of letters.
    const Case cases[] = {
        {"html-page", Fault::Kind::HtmlPage, 200},
        {"html-page:502", Fault::Kind::HtmlPage, 502},
        {"error-code:5*2", Fault::Kind::ErrorCode, 5, 2},
        {"error-code", Fault::Kind::ErrorCode, 1},
        {"missing-num", Fault::Kind::MissingNum},
        {"missing-code", Fault::Kind::MissingCode},
        {"delay:2.5", Fault::Kind::Delay, 2.5},
        {"delay", Fault::Kind::Delay, 0},
        {"drop-connection*3", Fault::Kind::DropConnection, 0, 3},
        {"throttle:4096", Fault::Kind::Throttle, 4096},
        {"ignore-range", Fault::Kind::IgnoreRange},
        {"not-found", Fault::Kind::NotFound},
        {"truncate:5000*2", Fault::Kind::Truncate, 5000, 2},
        {"", std::nullopt},
        {"teapot", std::nullopt},
        {"html-page:99", std::nullopt},
        {"html-page:abc", std::nullopt},
        {"delay:-1", std::nullopt},
        {"delay:nan", std::nullopt},
        {"throttle:0", std::nullopt},
        {"truncate:-5", std::nullopt},
        {"not-found:3", std::nullopt},
        {"missing-num*0", std::nullopt},
        {"missing-num*x", std::nullopt},
    };
    for (const auto& c : cases) {
        auto fault = Fault::parse(c.text);
        // Must end the test on a mismatch: a fault parsed from a row that expects refusal would
        // lead to reading the empty c.kind below.
        ASSERT_EQ(fault.has_value(), c.kind.has_value()) << c.text;
        if (!fault) continue;
        EXPECT_EQ(fault->kind, *c.kind) << c.text;
        EXPECT_EQ(fault->remaining, c.remaining) << c.text;
        // Each kind keeps its number in a field of its own, so the field is chosen by kind:
        // error-code:5*2 is read from errorCode as 5. Kinds without a number fall through to
        // bytesPerSecond, which has to be 0 to match their rows.
        double value = fault->kind == Fault::Kind::HtmlPage    ? fault->httpStatus
                       : fault->kind == Fault::Kind::ErrorCode ? fault->errorCode
                       : fault->kind == Fault::Kind::Delay     ? fault->seconds
                       : fault->kind == Fault::Kind::Truncate || fault->kind == Fault::Kind::EndlessBody
                           ? static_cast<double>(fault->bytes)
                           : static_cast<double>(fault->bytesPerSecond);
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(FaultTextTest, HostileAnswerFaultsReadTheirKeyAndValue) {
    struct Case {
        const char* text;
        std::optional<Fault::Kind> kind;  // nothing: refused
        // The part before the equals sign, or the whole value for kinds that take only a name or a
        // list of names.
        std::string key = {};
        std::size_t number = 0;  // items or bytes
        std::string json = {};
    };
    // A JSON value is kept as the text it was written in, so 1e400 survives although no double
    // holds it. The count is still split off behind it: the flvid row ending in *2 leaves just the
    // quoted string. Lists of names refuse an empty entry, whether at the end or between two
    // commas.
    const Case cases[] = {
        {"many-items:100000", Fault::Kind::ManyItems, "", 100000},
        {"long-text:title=10000000", Fault::Kind::LongText, "title", 10000000},
        {"set-field:topic_type=1e400", Fault::Kind::SetField, "topic_type", 0, "1e400"},
        {"set-field:flvid=\"a\\u0000b\"*2", Fault::Kind::SetField, "flvid", 0, "\"a\\u0000b\""},
        {"set-field:url=null", Fault::Kind::SetField, "url", 0, "null"},
        {"remove-field:flvid,web_url", Fault::Kind::RemoveField, "flvid,web_url"},
        {"remove-field:flvid*3", Fault::Kind::RemoveField, "flvid"},
        {"remove-field", std::nullopt},
        {"remove-field:", std::nullopt},
        {"remove-field:flvid,", std::nullopt},
        {"remove-field:flvid,,web_url", std::nullopt},
        {"many-items", std::nullopt},
        {"many-items:0", std::nullopt},
        {"long-text:title", std::nullopt},
        {"long-text:=5", std::nullopt},
        {"long-text:title=many", std::nullopt},
        {"set-field:flvid=", std::nullopt},
        {"set-field:=1", std::nullopt},
        {"gzip-bomb:1073741824", Fault::Kind::GzipBomb, "", 1073741824},
        {"gzip-bomb", std::nullopt},
        {"gzip-bomb:big", std::nullopt},
        {"endless-body", Fault::Kind::EndlessBody},
        {"endless-body:5000*2", Fault::Kind::EndlessBody, "", 5000},
        {"heavy-page:blanks=3500000", Fault::Kind::HeavyPage, "blanks", 3500000},
        {"heavy-page:nesting=4000000*1", Fault::Kind::HeavyPage, "nesting", 4000000},
        {"heavy-page:selectors=4000", Fault::Kind::HeavyPage, "selectors", 4000},
        {"heavy-page:positioned=90000", Fault::Kind::HeavyPage, "positioned", 90000},
        {"heavy-page:shrinking=1508", Fault::Kind::HeavyPage, "shrinking", 1508},
        {"heavy-page:root-cell=40", Fault::Kind::HeavyPage, "root-cell", 40},
        {"heavy-page:pictures=5", std::nullopt},
        {"heavy-page:blanks", std::nullopt},
        {"heavy-page", std::nullopt},
        {"picture-page:photos=10", Fault::Kind::PicturePage, "photos", 10},
        {"picture-page:pngs=300*1", Fault::Kind::PicturePage, "pngs", 300},
        {"picture-page:gifs=3", std::nullopt},
        {"picture-page:photos=0", std::nullopt},
        {"picture-page:photos", std::nullopt},
        {"picture-page", std::nullopt},
        {"large-picture:photo", Fault::Kind::LargePicture, "photo"},
        {"large-picture:png*2", Fault::Kind::LargePicture, "png"},
        {"large-picture:gif", std::nullopt},
        {"large-picture", std::nullopt},
    };
    for (const auto& c : cases) {
        auto fault = Fault::parse(c.text);
        ASSERT_EQ(fault.has_value(), c.kind.has_value()) << c.text;
        if (!fault) continue;
        EXPECT_EQ(fault->kind, *c.kind) << c.text;
        EXPECT_EQ(fault->key, c.key) << c.text;
        // Kinds that repeat things store their number in count and the others in bytes, so
        // many-items:100000 is read from count and gzip-bomb:1073741824 from bytes. Kinds with no
        // number compare bytes with 0.
        const bool counts = fault->kind == Fault::Kind::ManyItems || fault->kind == Fault::Kind::PicturePage;
        EXPECT_EQ(counts ? fault->count : fault->bytes, c.number) << c.text;
        EXPECT_EQ(fault->json, c.json) << c.text;
    }
}

using platform::Dictionary;
using platform::Value;

class FaultTest : public ServerTest {
protected:
    // The signed request these tests use as their usual probe; its healthy answer has class 0 and
    // lists 12 channels.
    std::string channelsUrl() {
        return signedUrl(server().baseUrl(), "/api/api.mainTavo.php",
                         Dictionary{{"type", "get_channels"}, {"product_type", "Davuroviz_ovivuv"}}, apiSalt());
    }
};

struct FaultCase {
    const char* name;
    Fault fault;
    int expectedClass;
};

TEST_F(FaultTest, EachFaultOfARequestTypeGivesItsFailureClass) {
    // The two slow cases are scaled to this half second: the delay lasts 1.5 seconds, and at 20
    // bytes a second only about 10 bytes could arrive before the client gives up.
    const double clientTimeout = 0.5;
    const FaultCase cases[] = {
        {"html page", Fault{Fault::Kind::HtmlPage}, 3},
        {"html page with a server error status", Fault::htmlPage(502), 3},
        {"not found", Fault{Fault::Kind::NotFound}, 3},
        {"missing num", Fault{Fault::Kind::MissingNum}, 4},
        {"dropped connection", Fault{Fault::Kind::DropConnection}, 2},
        {"delay past the time-out", Fault::delay(clientTimeout * 3), 5},
        {"throttled past the time-out", Fault::throttle(20), 5},
    };
    for (const FaultCase& c : cases) {
        server().faults().setForType("get_channels", c.fault);
        // Only the answers slower than the time-out meet it; the others get all the time a
        // loaded machine needs, so that they are never taken for slow.
        const bool slow = c.expectedClass == 5;
        Fetched answer = fetch(channelsUrl(), slow ? FetchOptions::withTimeout(clientTimeout) : FetchOptions{});
        EXPECT_EQ(classifySigned(answer), c.expectedClass) << c.name << ": " << answer.body;
        // Disarmed before the next row, and after the last one so that the healthy fetch below
        // meets no fault.
        server().faults().clear();
    }
    // Shows that the classes above came from the faults and not from the request or the server.
    Fetched healthy = fetch(channelsUrl());
    EXPECT_EQ(classifySigned(healthy), 0);
    // The delayed answer is logged when the server sends it, after the client gave up: it
    // lands here, not in a later test's request log.
    const auto delayedLogged = [&] {
        const auto records = server().requestLog().entries();
        return std::any_of(records.begin(), records.end(),
                           [](const auto& record) { return record.fault == Fault::name(Fault::Kind::Delay); });
    };
    EXPECT_TRUE(platform::RunLoop::main().runUntil(delayedLogged, tavo::testing::kRealTimeFailSafe));
}

TEST_F(FaultTest, MissingNumKeepsTheRestOfTheAnswer) {
    server().faults().setForType("get_channels", Fault{Fault::Kind::MissingNum});
    Value body = jsonOf(fetch(channelsUrl()));
    EXPECT_TRUE(body["num"].isNil());
    // The error code still says success, so the absent num is the only sign of failure in this
    // answer.
    EXPECT_EQ(body["error"]["code"], Value(0));
    EXPECT_EQ(body["data"].count(), 12u);
}

TEST_F(FaultTest, ErrorCodeIsAFailureForSignedAndPlainPeers) {
    server().faults().setForType("get_channels", Fault::errorWithCode(7));
    Fetched signedAnswer = fetch(channelsUrl());
    EXPECT_EQ(jsonOf(signedAnswer)["error"]["code"], Value(7));
    EXPECT_EQ(classifySigned(signedAnswer), 0) << "a signed answer with a code reaches the screen";

    // The same kind of fault gets a different class on an unsigned path: classifyPlain reports an
    // error code as a failure, while classifySigned leaves it in the answer for the caller to
    // read.
    server().faults().setForPath("/mobile/", Fault{Fault::Kind::ErrorCode});
    EXPECT_EQ(classifyPlain(fetch(url("/mobile/100001/?src=3gapi"))), 3);
}

TEST_F(FaultTest, PathFaultsCoverThePathsBelowAndCountDown) {
    // The path is matched as a prefix, so /media/ reaches /media/m0/qqvga.mp4. With a single use,
    // the first fetch takes the fault and the second gets the file.
    server().faults().setForPath("/media/", Fault::of(Fault::Kind::NotFound).times(1));
    EXPECT_EQ(fetch(url("/media/m0/qqvga.mp4")).status, 404);
    EXPECT_EQ(fetch(url("/media/m0/qqvga.mp4")).status, 200);
    auto records = server().requestLog().entries();
    // Checked before indexing. The log names the fault by its command-line spelling and leaves the
    // name empty for a request that met none.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].fault, "not-found");
    EXPECT_EQ(records[1].fault, "");
}

TEST_F(FaultTest, TheDownSwitchTakesTheWholeSiteAwayAndBringsItBackWithItsFaults) {
    // Armed without a count, so it can still be seen once the site is back up.
    server().faults().setForPath("/media/", Fault::of(Fault::Kind::NotFound));
    ASSERT_EQ(fetch(url(StandInServer::downPath()), FetchOptions::withForm("switch=1")).status, 200);
    // A signed request, a media file and a plain page all fail as connections, so the switch works
    // above any one kind of address.
    EXPECT_EQ(classifySigned(fetch(channelsUrl())), 2);
    EXPECT_EQ(classifyPlain(fetch(url("/media/m0/qqvga.mp4"))), 2);
    EXPECT_EQ(classifyPlain(fetch(url("/mobile/100001/?src=3gapi"))), 2);
    // The switch itself still answers while the site does not.
    ASSERT_EQ(fetch(url(StandInServer::upPath()), FetchOptions::withForm("switch=1")).status, 200);
    EXPECT_EQ(classifySigned(fetch(channelsUrl())), 0);
    EXPECT_EQ(fetch(url("/media/m0/qqvga.mp4")).status, 404) << "the faults armed before stay armed";
    server().faults().clear();
}

TEST_F(FaultTest, HostileAnswersAreTheRealAnswerChanged) {
    auto signedUrlOf = [&](const char* type) {
        return signedUrl(server().baseUrl(), "/api/api.mainTavo.php",
                         Dictionary{{"type", type}, {"product_type", "Davuroviz_ovivuv"}}, apiSalt());
    };
    // Fetched before any fault is armed, as the baseline for each changed answer below.
    const Value banner = jsonOf(fetch(signedUrlOf("get_top_recommend")));
    const std::size_t own = banner["data"].count();
    // The checks below read items 0 and 1, and need a second item to show that only the first was
    // changed.
    ASSERT_GT(own, 1u);

    server().faults().setForType("get_top_recommend", Fault::manyItems(1000));
    const Value grown = jsonOf(fetch(signedUrlOf("get_top_recommend")));
    ASSERT_EQ(grown["data"].count(), 1000u);
    // The list starts over after its own items: with five of them, item 5 would be item 0 again.
    EXPECT_EQ(grown["data"].at(own)["flvid"], banner["data"].at(0)["flvid"]) << "its own items, repeated";
    EXPECT_EQ(grown["error"]["code"], Value(0));

    server().faults().setForType("get_top_recommend", Fault::longText("title", 100000));
    const Value titled = jsonOf(fetch(signedUrlOf("get_top_recommend")));
    EXPECT_EQ(titled["data"].at(0)["title"].text().size(), 100000u);
    // The real title stays at the front and is padded to the length asked for, counted in bytes.
    EXPECT_TRUE(titled["data"].at(0)["title"].text().starts_with(banner["data"].at(0)["title"].text()));
    EXPECT_EQ(titled["data"].at(1)["title"], banner["data"].at(1)["title"]) << "only the first";

    // The doubled backslash sends a JSON escape, which the reader turns into a real NUL: the value
    // decodes to four bytes, 1, 2, NUL and 3.
    server().faults().setForType("get_top_recommend", Fault::setField("flvid", "\"12\\u00003\""));
    const Value nul = jsonOf(fetch(signedUrlOf("get_top_recommend")));
    ASSERT_EQ(nul["data"].count(), own);
    for (std::size_t i = 0; i < own; ++i) {
        const bool had = !banner["data"].at(i)["flvid"].isNil();  // an album and a topic have none
        // The length is given because a string built from a bare pointer would stop at the NUL.
        // The literal is split because \0 directly followed by 3 would be read as one octal
        // escape. Items that had no flvid must not gain one, so they expect nil.
        EXPECT_EQ(nul["data"].at(i)["flvid"], had ? Value(std::string("12\0"
                                                                      "3",
                                                                      4))
                                                  : Value())
            << i;
    }

    // One fault removes both names, from each item of the list.
    server().faults().setForType("get_top_recommend", Fault::removeField("flvid,web_url"));
    const Value bare = jsonOf(fetch(signedUrlOf("get_top_recommend")));
    ASSERT_EQ(bare["data"].count(), own);
    for (std::size_t i = 0; i < own; ++i) {
        EXPECT_TRUE(bare["data"].at(i)["flvid"].isNil()) << i;
        EXPECT_TRUE(bare["data"].at(i)["web_url"].isNil()) << i;
        EXPECT_EQ(bare["data"].at(i)["title"], banner["data"].at(i)["title"]) << "the rest stays";
    }

    // A double ends near 1.8e308, so this number is valid JSON text that cannot be held. It has to
    // reach the wire unparsed, and the reader then gives up the whole document, not just the
    // field.
    server().faults().setForType("get_top_recommend", Fault::setField("flvid", "1e400"));
    Fetched huge = fetch(signedUrlOf("get_top_recommend"));
    EXPECT_NE(huge.body.find("\"flvid\":1e400"), std::string::npos) << "written as it stands";
    EXPECT_TRUE(jsonOf(huge).isNil()) << "past what a reader can hold";
    server().faults().clear();
}

TEST_F(FaultTest, ThrottledTransferStillDeliversEveryByte) {
    server().faults().setForPath("/media/", Fault::throttle(4000));
    Fetched answer = fetch(url("/media/m0/qqvga.mp4"), FetchOptions::withRange("0-999"));
    EXPECT_EQ(answer.status, 206);
    EXPECT_EQ(answer.body.size(), 1000u);
    // At 4000 bytes a second, 1000 bytes take about 0.25 seconds. The lower bound leaves room for
    // uneven pacing and still rules out an unpaced loopback transfer.
    EXPECT_GE(answer.seconds, 0.1) << "a quarter second of data at the paced rate";
}

TEST_F(FaultTest, ATruncatedFileAnswerEndsShortOfTheLengthItAnnounced) {
    server().faults().setForPath("/media/", Fault::truncate(5000));
    Fetched whole = fetch(url("/media/m0/qqvga.mp4"));
    // The status and headers arrive as usual, so the early close shows only as a curl error, which
    // classifyPlain counts as a connection failure.
    EXPECT_NE(whole.curlCode, 0) << "the connection closes before the announced length";
    EXPECT_EQ(whole.body.size(), 5000u);
    EXPECT_EQ(classifyPlain(whole), 2);
    Fetched ranged = fetch(url("/media/m0/qqvga.mp4"), FetchOptions::withRange("1000-"));
    EXPECT_EQ(ranged.status, 206);
    // The limit applies to the bytes sent, not to a position in the file: this answer covers file
    // bytes 1000 to 5999.
    EXPECT_EQ(ranged.body.size(), 5000u) << "counted from the range's start";
}

// A gzip stream inflated whole (empty when it is none).
std::string gunzipped(const std::string& compressed) {
    z_stream stream{};
    // 15 is the largest window, and adding 16 makes zlib expect a gzip header instead of its own,
    // so plain data is refused.
    inflateInit2(&stream, 15 + 16);
    // The cast is needed because next_in may be declared without const; inflate only reads from
    // it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string inflated;
    std::string buffer(64 * 1024, '\0');
    int status = Z_OK;
    // Runs until the stream ends or fails. Input that is cut short makes no further progress,
    // which zlib reports as an error, so the loop still ends.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&stream, Z_NO_FLUSH);
        // The last pass rarely fills the buffer, so only the part written is kept: its size less
        // what avail_out says is left.
        inflated.append(buffer.data(), buffer.size() - stream.avail_out);
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? inflated : std::string();
}

// Both keep the real answer readable, a file's bytes or a JSON body, and add blanks after it:
// the bomb in a gzip stream a small part of their size, the endless body in chunks.
TEST_F(FaultTest, AnUnboundedAnswerIsTheRealAnswerAndBlanksAfterIt) {
    // 4 MiB, or 4194304 bytes.
    constexpr std::size_t kBlanks = 4 << 20;
    // Both real answers are fetched before the path fault on "/" is armed, since it covers each of
    // them.
    const std::string picture = fetch(url("/pic/start/launch.jpg")).body;
    const std::string channels = fetch(channelsUrl()).body;
    ASSERT_FALSE(picture.empty());
    ASSERT_FALSE(channels.empty());
    for (const auto& [address, real] : {std::pair{url("/pic/start/launch.jpg"), picture}, {channelsUrl(), channels}}) {
        SCOPED_TRACE(address);
        const std::string expected = real + std::string(kBlanks, ' ');
        server().faults().setForPath("/", Fault::gzipBomb(kBlanks));
        Fetched bomb = fetch(address);
        EXPECT_EQ(bomb.headers["content-encoding"], "gzip");
        // Allows the blanks 1 percent of their size, about 42 kB, which they meet only if they
        // really travel compressed.
        EXPECT_LT(bomb.body.size(), real.size() + kBlanks / 100);
        // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of text.
        EXPECT_TRUE(gunzipped(bomb.body) == expected);

        server().faults().setForPath("/", Fault::endlessBody(kBlanks));
        Fetched endless = fetch(address);
        // Chunked transfer announces no total length, so the client cannot tell in advance how
        // much is coming.
        EXPECT_EQ(endless.headers["transfer-encoding"], "chunked");
        EXPECT_TRUE(endless.body == expected);
    }
    server().faults().clear();
}

// Pictures far larger than their places: a page of them, or any picture answer replaced by
// one of its own, each as large as a phone's photo or a PNG that decodes to 64 MB.
TEST_F(FaultTest, PicturePagesAndLargePicturesServePicturesFarLargerThanTheirPlaces) {
    server().faults().setForPath("/info/intro.html", Fault::picturePage("pngs", 3));
    const std::string page = fetch(url("/info/intro.html")).body;
    EXPECT_NE(page.find("Tavo网使用协议"), std::string::npos) << "the real page first";
    for (const char* path : {"/large/png-1.png", "/large/png-2.png", "/large/png-3.png"})
        EXPECT_NE(page.find(std::string("<img src=\"") + path + "\">"), std::string::npos) << path;
    // With three pictures asked for, a fourth would mean the count was not kept.
    EXPECT_EQ(page.find("/large/png-4.png"), std::string::npos);

    auto header = [](const std::string& body) {
        return platform::PictureDecoder::sizeOf(platform::Bytes(body.begin(), body.end()));
    };
    Fetched png = fetch(url("/large/png-2.png"));
    EXPECT_EQ(png.headers["content-type"], "image/png");
    // At four bytes a pixel, 4096 by 4096 decodes to 64 MiB, while the file below stays under 64
    // KiB.
    EXPECT_EQ(header(png.body), (platform::PixelSize{4096, 4096}));
    EXPECT_LT(png.body.size(), 64u << 10);
    const Fetched photo = fetch(url("/large/photo-1.jpg"));
    EXPECT_EQ(header(photo.body), (platform::PixelSize{4032, 3024}));
    EXPECT_GT(photo.body.size(), 2u << 20);
    // The photo must be heavy and yet within the limit for picture files, or it would be refused
    // for its size instead of being decoded.
    EXPECT_LT(photo.body.size(), platform::Image::kMaxFileBytes);
    EXPECT_NE(fetch(url("/large/png-1.png")).body, png.body) << "each its own";
    // The extension belongs to the kind, so a photo under a PNG name does not exist.
    EXPECT_EQ(fetch(url("/large/photo-1.png")).status, 404);

    server().faults().setForPath("/pic/", Fault::largePicture("png"));
    const std::string launch = fetch(url("/pic/start/launch.jpg")).body;
    // The requested path ends in .jpg, but the substitute keeps the dimensions of the large PNG.
    EXPECT_EQ(header(launch), (platform::PixelSize{4096, 4096}));
    EXPECT_NE(fetch(url("/pic/home/icon.png")).body, launch) << "its own for each path";
    server().faults().clear();
}

TEST_F(FaultTest, ServerThatIgnoresRangeSendsTheWholeFile) {
    server().faults().setForPath("/media/", Fault{Fault::Kind::IgnoreRange});
    Fetched answer = fetch(url("/media/m0/qqvga.mp4"), FetchOptions::withRange("100-199"));
    // 200 instead of 206, with no Content-Range, tells the client that its 100-byte request was
    // not honoured and that the body starts at byte 0.
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.headers.count("content-range"), 0u);
    EXPECT_GT(answer.body.size(), 1000u);
    EXPECT_EQ(answer.headers["content-length"], std::to_string(answer.body.size()));
}

// Waits until `count` holds; the server's threads count. The minute is only a net against
// a test that would hang.
bool eventually(const std::function<bool()>& count) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!count() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // Asked once more, so a condition that comes true just as the deadline passes still counts.
    return count();
}

TEST_F(FaultTest, ADelayedOrHeldAnswerHoldsUpNoOtherRequest) {
    for (const Fault& fault : {Fault::delay(60), Fault::hold()}) {
        SCOPED_TRACE(Fault::name(fault.kind));
        StandInServer second(ServerOptions::forTests());  // its stop ends the wait
        ASSERT_TRUE(second.start());
        // A single use, taken by the waiting request.
        second.faults().setForPath("/stat.gif", fault.times(1));
        auto waiting = std::async(std::launch::async,
                                  [&] { return fetch(second.baseUrl() + "/stat.gif", FetchOptions::withTimeout(30)); });
        // Once the fault is taken, the first request is known to be inside the server; without
        // this wait the second could be answered before the first had arrived.
        ASSERT_TRUE(eventually([&] { return second.faults().takenCount() == 1; }));
        Fetched other = fetch(second.baseUrl() + "/mobile/100001/?src=3gapi");
        EXPECT_EQ(other.status, 200);
        // A wait of zero seconds only polls: timeout here means that the first answer is still
        // outstanding after the other has finished.
        EXPECT_EQ(waiting.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
        // Stopped before get(), because a held answer has no end of its own and get() would
        // otherwise last until the client's 30-second time-out.
        second.stop();
        waiting.get();
    }
}

TEST_F(FaultTest, AHeldAnswerGoesOnceReleased) {
    // One use for each of the two requests below.
    server().faults().setForType("get_channels", Fault::hold().times(2));
    auto first = std::async(std::launch::async, [this] { return fetch(channelsUrl()); });
    // Releasing before the request is held would let nothing go, and the request would then wait
    // without anyone to release it.
    ASSERT_TRUE(eventually([this] { return server().faults().heldCount() == 1; }));
    server().faults().releaseHeld();
    EXPECT_EQ(classifySigned(first.get()), 0) << "the real answer";
    EXPECT_EQ(server().faults().heldCount(), 0u);

    // A release lets go what is held at that moment only: the next one waits for its own.
    auto second = std::async(std::launch::async, [this] { return fetch(channelsUrl()); });
    ASSERT_TRUE(eventually([this] { return server().faults().heldCount() == 1; }));
    EXPECT_EQ(second.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    // Clearing releases held answers besides disarming faults, so the request started above can
    // finish with its real answer.
    server().faults().clear();  // as every test's start does
    EXPECT_EQ(classifySigned(second.get()), 0);
}

TEST_F(FaultTest, StoppingEndsDeliberateWaitsAtOnce) {
    for (const Fault& fault : {Fault::delay(60), Fault::hold()}) {
        SCOPED_TRACE(Fault::name(fault.kind));
        StandInServer second(ServerOptions::forTests());
        ASSERT_TRUE(second.start());
        second.faults().setForPath("/stat.gif", fault);
        auto waiting = std::async(std::launch::async,
                                  [&] { return fetch(second.baseUrl() + "/stat.gif", FetchOptions::withTimeout(30)); });
        // Stopping earlier could reach the server before the request did, and the measured time
        // would say nothing about a wait in progress.
        ASSERT_TRUE(eventually([&] { return second.faults().takenCount() == 1; }))
            << "the request is waiting in the server";
        auto begin = std::chrono::steady_clock::now();
        second.stop();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // A stop that waited would take the delay's minute (or, held, for ever): half of it
        // tells the two apart on a machine however loaded.
        EXPECT_LT(seconds, 30.0) << "a deliberate wait must not hold stop()";
        // The interrupted request must not end as a normal success. Calling get() also finishes
        // the client thread, which uses second, before that server is destroyed.
        EXPECT_NE(waiting.get().status, 200);
    }
}

}  // namespace
}  // namespace server::testing
