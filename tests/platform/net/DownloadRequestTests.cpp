#include "platform/net/DownloadRequest.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <mutex>

#include "platform/foundation/Text.h"
#include "platform/net/ResumeRecord.h"
#include "tests/platform/net/NetTestSupport.h"
#include "tests/support/TestPaths.h"

using namespace platform;
using tavo::testing::Gate;
using tavo::testing::NetTest;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, std::string_view content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// How the test server treats a Range header.
enum class Mode {
    Ranges,       // 206 from the asked offset; 416 past the end
    Ignore,       // always 200 with the whole file
    DropHalfway,  // like Ranges, but the connection closes after half the file
    SilentOnce,   // the first request gets no answer at all; later ones as Ranges
    Missing,      // 404 with an error page
};

// Which validators the test server sends with its file.
enum class Validators { ETagAndDate, DateOnly, None };

class DownloadRequestTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        content = sampleBytes(256 * 1024, 12345);
        http.server.Get("/video.mp4", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
    }

    static std::string sampleBytes(std::size_t size, std::uint32_t seed) {
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 24);
        return bytes;
    }

    // The file at the address changes: other bytes, another version.
    void changeFile(std::string bytes) {
        changed = std::move(bytes);
        version = 2;
    }
    const std::string& servedFile() const { return version == 1 ? content : changed; }
    std::string etag() const { return "\"v" + std::to_string(version) + "\""; }
    std::string lastModified() const {
        return version == 1 ? "Mon, 14 Dec 2026 10:00:00 GMT" : "Mon, 14 Dec 2026 11:00:00 GMT";
    }

    void serve(const httplib::Request& req, httplib::Response& res) {
        tavo::testing::takeOverRanges(req);
        std::string range = req.get_header_value("Range");
        std::string ifRange = req.get_header_value("If-Range");
        int hit;
        {
            std::lock_guard lock(mutex);
            rangesSeen.push_back(range);
            ifRangesSeen.push_back(ifRange);
            hit = static_cast<int>(rangesSeen.size());
        }
        if (mode == Mode::Missing) {
            res.status = 404;
            res.set_content("<html>no such file</html>", "text/html");
            return;
        }
        if (mode == Mode::SilentOnce && hit == 1) {
            gate.hold();
            return;
        }
        const std::string& file = servedFile();
        if (validators != Validators::None) {
            if (validators == Validators::ETagAndDate) res.set_header("ETag", etag());
            res.set_header("Last-Modified", lastModified());
        }
        bool sameVersion = ifRange.empty() || !honourIfRange || ifRange == etag() || ifRange == lastModified();
        std::size_t from = 0;
        if (mode != Mode::Ignore && sameVersion && hasPrefix(range, "bytes=")) {
            from = static_cast<std::size_t>(integerValueOfText(range.substr(6)));
            if (from >= file.size()) {
                res.status = 416;
                res.set_header("Content-Range", "bytes */" + std::to_string(file.size()));
                return;
            }
            res.status = 206;
            res.set_header("Content-Range", format("bytes %zu-%zu/%zu", from, file.size() - 1, file.size()));
        }
        if (auto [held, at] = currentHold(); held) {
            res.set_content_provider(
                file.size() - from, "video/mp4",
                [&file, from, held = held, at = at](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    std::size_t next = from + offset;
                    if (next >= at) {
                        held->hold();
                        return false;
                    }
                    sink.write(file.data() + next, at - next);
                    return true;
                });
            return;
        }
        if (mode == Mode::DropHalfway) {
            res.set_content_provider(file.size() - from, "video/mp4",
                                     [&file, from](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         std::size_t half = file.size() / 2;
                                         if (from + offset >= half) return false;  // the line goes dead
                                         sink.write(file.data() + from + offset, half - from - offset);
                                         return true;
                                     });
            return;
        }
        res.set_content(file.substr(from), "video/mp4");
    }

    std::shared_ptr<DownloadRequest> download(const fs::path& destination = "Finished/vd_1.mp4",
                                              const fs::path& temporary = "Tmp/vd_1.mp4") {
        auto request = DownloadRequest::withUrl(http.url("/video.mp4"));
        request->setFolder(folder);
        request->setDestinationPath(destination.is_absolute() ? destination : folder / destination);
        request->setTemporaryPath(temporary.is_absolute() ? temporary : folder / temporary);
        request->setProgressBlock([this](double f) { progress.push_back(f); });
        return request;
    }

    bool run(const std::shared_ptr<DownloadRequest>& request) {
        bool ended = false;
        request->setCompletionBlock([&](const auto&) { ended = true; });
        request->setFailedBlock([&](const auto&) { ended = true; });
        request->startAsynchronous();
        return waitFor([&] { return ended; });
    }

    // A partial file as an earlier attempt against this server leaves it: the bytes and
    // the record of the answer that began them.
    void writePartial(std::string_view held) {
        writeFile(temporary(), held);
        ResumeRecord record;
        if (validators == Validators::ETagAndDate) record.etag = etag();
        if (validators != Validators::None) record.lastModified = lastModified();
        record.length = static_cast<std::int64_t>(servedFile().size());
        ASSERT_TRUE(record.save(temporary()));
    }

    std::pair<std::shared_ptr<Gate>, std::size_t> currentHold() {
        std::lock_guard lock(mutex);
        return {hold, holdAt};
    }

    // The download in a process of its own (see DownloadChild.cpp).
    pid_t startChild() {
        std::string url = http.url("/video.mp4");
        std::string where = folder.string();
        char* argv[] = {const_cast<char*>(tavo::testing::paths::kDownloadChild), url.data(), where.data(), nullptr};
        pid_t child = -1;
        return ::posix_spawn(&child, tavo::testing::paths::kDownloadChild, nullptr, nullptr, argv, environ) == 0 ? child
                                                                                                                 : -1;
    }

    // The exit status of a whole run of the child; -1 when it did not exit by itself.
    int runChild() {
        pid_t child = startChild();
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs the child until it holds `at` bytes of the file (0: until its request arrived)
    // while the server holds the rest back, and kills it there with SIGKILL.
    void killChildAt(std::size_t at) {
        auto held = std::make_shared<Gate>();
        std::size_t requestsBefore;
        {
            std::lock_guard lock(mutex);
            hold = held;
            holdAt = at;
            requestsBefore = rangesSeen.size();
        }
        pid_t child = startChild();
        ASSERT_GT(child, 0);
        bool reached = waitFor([&] {
            std::lock_guard lock(mutex);
            std::error_code ec;
            auto size = fs::file_size(temporary(), ec);
            return rangesSeen.size() > requestsBefore && (at == 0 || (!ec && size >= at));
        });
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        held->release();
        {
            std::lock_guard lock(mutex);
            hold = nullptr;
        }
        ASSERT_TRUE(reached) << "the child never held " << at << " bytes";
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    fs::path destination() const { return folder / "Finished/vd_1.mp4"; }
    fs::path temporary() const { return folder / "Tmp/vd_1.mp4"; }
    fs::path record() const { return ResumeRecord::pathFor(temporary()); }

    std::string content;
    std::string changed;
    std::atomic<int> version{1};
    std::atomic<Mode> mode{Mode::Ranges};
    std::atomic<Validators> validators{Validators::ETagAndDate};
    std::atomic<bool> honourIfRange{true};
    std::mutex mutex;            // guards what follows: server threads write, the test reads
    std::shared_ptr<Gate> hold;  // when set, the body stops at holdAt bytes of the file and waits
    std::size_t holdAt = 0;
    std::vector<std::string> rangesSeen;
    std::vector<std::string> ifRangesSeen;
    std::vector<double> progress;
};

TEST_F(DownloadRequestTest, ResumesFromThePartialFileWithARangeRequest) {
    writePartial(content.substr(0, 100000));
    auto request = download();
    ASSERT_TRUE(run(request));
    ASSERT_EQ(request->state(), HttpRequest::State::Finished) << request->error()->reason();

    EXPECT_EQ(rangesSeen, (std::vector<std::string>{"bytes=100000-"}));
    EXPECT_EQ(readFile(destination()), content);
    EXPECT_FALSE(fs::exists(temporary()));
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 100000.0 / content.size());
    EXPECT_EQ(progress.back(), 1.0);
}

TEST_F(DownloadRequestTest, AServerThatIgnoresTheRangeStartsTheFileOver) {
    mode = Mode::Ignore;
    writePartial(std::string(5000, 'X'));
    auto request = download();
    ASSERT_TRUE(run(request));
    ASSERT_EQ(request->state(), HttpRequest::State::Finished);
    EXPECT_EQ(rangesSeen, (std::vector<std::string>{"bytes=5000-"}));
    EXPECT_EQ(readFile(destination()), content);  // not 5000 'X' followed by the file
}

TEST_F(DownloadRequestTest, ADroppedConnectionKeepsThePartAndTheNextAttemptCompletesIt) {
    mode = Mode::DropHalfway;
    auto first = download();
    ASSERT_TRUE(run(first));
    ASSERT_EQ(first->state(), HttpRequest::State::Failed);
    EXPECT_EQ(first->error()->kind, HttpErrorKind::ConnectionFailure);
    EXPECT_FALSE(fs::exists(destination()));
    EXPECT_EQ(readFile(temporary()), content.substr(0, content.size() / 2));
    auto kept = ResumeRecord::load(temporary());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->etag, "\"v1\"");
    EXPECT_EQ(kept->lastModified, lastModified());
    EXPECT_EQ(kept->length, static_cast<std::int64_t>(content.size()));

    mode = Mode::Ranges;
    auto second = download();
    ASSERT_TRUE(run(second));
    ASSERT_EQ(second->state(), HttpRequest::State::Finished);
    EXPECT_EQ(rangesSeen.back(), "bytes=" + std::to_string(content.size() / 2) + "-");
    EXPECT_EQ(ifRangesSeen.back(), "\"v1\"");
    EXPECT_EQ(readFile(destination()), content);
    EXPECT_FALSE(fs::exists(record()));
}

TEST_F(DownloadRequestTest, RangeNotSatisfiableCompletesOrStartsOver) {
    struct Case {
        const char* name;
        std::string held;
        std::vector<std::string> ranges;
    };
    const Case cases[] = {
        {"whole file held", content, {"bytes=" + std::to_string(content.size()) + "-"}},
        {"more than the file", content + "junk", {"bytes=" + std::to_string(content.size() + 4) + "-", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rangesSeen.clear();
        fs::remove(destination());
        writePartial(c.held);
        auto request = download();
        ASSERT_TRUE(run(request));
        ASSERT_EQ(request->state(), HttpRequest::State::Finished);
        EXPECT_EQ(rangesSeen, c.ranges);
        EXPECT_EQ(readFile(destination()), content);
        EXPECT_FALSE(fs::exists(temporary()));
    }
}

TEST_F(DownloadRequestTest, RetriesAfterATimeOutWhenAsked) {
    mode = Mode::SilentOnce;
    auto request = download();
    // The time-out is libcurl's, on real time: long enough that the answered attempt never
    // falls silent that long on a busy machine, so exactly one retry is needed.
    request->setTimeOutSeconds(1);
    request->setNumberOfTimesToRetryOnTimeout(3);
    ASSERT_TRUE(run(request));
    ASSERT_EQ(request->state(), HttpRequest::State::Finished);
    EXPECT_EQ(rangesSeen.size(), 2u);
    EXPECT_EQ(readFile(destination()), content);
}

TEST_F(DownloadRequestTest, AnErrorPageFailsAndLeavesThePartialFileAlone) {
    mode = Mode::Missing;
    writeFile(temporary(), "first part");
    auto request = download();
    ASSERT_TRUE(run(request));
    ASSERT_EQ(request->state(), HttpRequest::State::Failed);
    EXPECT_TRUE(contains(request->error()->reason(), "404"));
    EXPECT_EQ(readFile(temporary()), "first part");
    EXPECT_FALSE(fs::exists(destination()));
}

// An answer that cannot be the file asked for (a web page with a success status, a size
// far from the one expected) is refused before a byte of its body is written, so the
// partial file stays as it was; one of unknown length is measured when it ends, and its
// bytes stay for the next attempt to ask past. An answer inside the window is the file.
TEST_F(DownloadRequestTest, AnswersThatCannotBeTheFileAreRefusedAndKeepThePartialFile) {
    // A portal's page ignores the Range asked for, as such pages do.
    http.server.Get("/page.html", [](const httplib::Request& req, httplib::Response& res) {
        tavo::testing::takeOverRanges(req);
        res.set_content("<html><body>Welcome to the hotel network</body></html>", "text/html; charset=utf-8");
    });
    http.server.Get("/unsized.mp4", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("video/mp4", [this](std::size_t offset, httplib::DataSink& sink) {
            if (offset < 4000)
                sink.write(content.data() + offset, 4000 - offset);
            else
                sink.done();
            return true;
        });
    });
    const auto whole = static_cast<std::int64_t>(content.size());
    enum class Kept { ThePartialFile, Nothing, TheShortAnswer, NoneOfItTheFileIsWhole };
    struct Case {
        const char* name;
        const char* path;
        std::int64_t expected;  // the length the owner expects (tolerance 1000 bytes)
        bool partial;           // a partial file with its record is there first
        Kept kept;
    };
    const Case cases[] = {
        {"a web page", "/page.html", -1, false, Kept::Nothing},
        {"a web page in place of the rest", "/page.html", -1, true, Kept::ThePartialFile},
        {"a whole file three times too big", "/video.mp4", whole / 3, false, Kept::Nothing},
        {"the rest of a file far from the size expected", "/video.mp4", whole * 2, true, Kept::ThePartialFile},
        {"an answer of unknown length, short", "/unsized.mp4", whole, false, Kept::TheShortAnswer},
        {"a file a few hundred bytes from the size expected", "/video.mp4", whole + 500, true,
         Kept::NoneOfItTheFileIsWhole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "Tmp");
        fs::remove_all(folder / "Finished");
        if (c.partial) writePartial(content.substr(0, 100000));
        auto request = download();
        request->setUrl(http.url(c.path));
        request->setRefusesWebPages(true);
        request->setExpectedLength(c.expected, 1000);
        ASSERT_TRUE(run(request));
        if (c.kept == Kept::NoneOfItTheFileIsWhole) {
            ASSERT_EQ(request->state(), HttpRequest::State::Finished);
            EXPECT_TRUE(readFile(destination()) == content);
            continue;
        }
        ASSERT_EQ(request->state(), HttpRequest::State::Failed);
        EXPECT_EQ(request->error()->kind, HttpErrorKind::UnusableAnswer) << request->error()->reason();
        EXPECT_FALSE(fs::exists(destination()));
        switch (c.kept) {
            case Kept::ThePartialFile: EXPECT_TRUE(readFile(temporary()) == content.substr(0, 100000)); break;
            case Kept::Nothing: EXPECT_TRUE(!fs::exists(temporary()) || fs::file_size(temporary()) == 0); break;
            case Kept::TheShortAnswer: EXPECT_TRUE(readFile(temporary()) == content.substr(0, 4000)); break;
            case Kept::NoneOfItTheFileIsWhole: break;
        }
    }
}

// A download asks for the file as it is; a server or proxy that encodes it all the same
// sends bytes that are not the file, whose lengths and ranges count the encoded bytes. Such
// an answer is refused before a byte of it is written, the partial file and its record
// stay, and the next attempt continues them.
TEST_F(DownloadRequestTest, AnEncodedAnswerIsRefusedAndKeepsThePartialFile) {
    // Shared with the server's threads.
    struct Encoded {
        std::mutex mutex;                   // guards what follows
        std::vector<std::string> codings;   // one Content-Encoding line each
        std::vector<std::string> accepted;  // the Accept-Encoding of each request
        std::vector<std::string> ranges;    // the Range of each request
    };
    auto encoded = std::make_shared<Encoded>();
    http.server.Get("/encoded.mp4", [this, encoded](const httplib::Request& req, httplib::Response& res) {
        tavo::testing::takeOverRanges(req);
        std::vector<std::string> codings;
        {
            std::lock_guard lock(encoded->mutex);
            encoded->accepted.push_back(req.get_header_value("Accept-Encoding"));
            encoded->ranges.push_back(req.get_header_value("Range"));
            codings = encoded->codings;
        }
        // Every other header is what a resume of this file expects.
        res.set_header("ETag", etag());
        res.set_header("Last-Modified", lastModified());
        std::size_t from = 0;
        if (const std::string range = req.get_header_value("Range"); hasPrefix(range, "bytes=")) {
            from = static_cast<std::size_t>(integerValueOfText(range.substr(6)));
            res.status = 206;
            res.set_header("Content-Range", format("bytes %zu-%zu/%zu", from, content.size() - 1, content.size()));
        }
        const bool asItIs = codings.empty() || codings == std::vector<std::string>{"identity"};
        for (const std::string& coding : codings) res.headers.emplace("Content-Encoding", coding);
        res.set_content(asItIs ? content.substr(from) : tavo::testing::deflated(content.substr(from)), "video/mp4");
    });
    struct Case {
        const char* name;
        std::vector<std::string> codings;
        bool partial;  // a partial file with its record is there first
        bool refused;
    };
    const Case cases[] = {
        {"identity named", {"identity"}, true, false},
        {"the whole file, deflated", {"deflate"}, false, true},
        {"the rest of the file, gzip, in a 206 that continues the partial file", {"gzip"}, true, true},
        {"gzip in a list", {"identity, X-Gzip"}, true, true},
        {"gzip, then identity on a line of its own", {"gzip", "identity"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "Tmp");
        fs::remove_all(folder / "Finished");
        if (c.partial) writePartial(content.substr(0, 100000));
        {
            std::lock_guard lock(encoded->mutex);
            encoded->codings = c.codings;
            encoded->accepted.clear();
        }
        auto request = download();
        request->setUrl(http.url("/encoded.mp4"));
        ASSERT_TRUE(run(request));
        {
            std::lock_guard lock(encoded->mutex);
            EXPECT_EQ(encoded->accepted, (std::vector<std::string>{"identity"}));
        }
        if (!c.refused) {
            ASSERT_EQ(request->state(), HttpRequest::State::Finished) << request->error()->reason();
            EXPECT_TRUE(readFile(destination()) == content);
            continue;
        }
        ASSERT_EQ(request->state(), HttpRequest::State::Failed);
        EXPECT_EQ(request->error()->kind, HttpErrorKind::UnusableAnswer) << request->error()->reason();
        EXPECT_FALSE(fs::exists(destination()));
        if (!c.partial) {
            EXPECT_TRUE(!fs::exists(temporary()) || fs::file_size(temporary()) == 0);
            continue;
        }
        EXPECT_TRUE(readFile(temporary()) == content.substr(0, 100000)) << "the partial file as it was";
        auto kept = ResumeRecord::load(temporary());
        ASSERT_TRUE(kept) << "and its record";
        EXPECT_EQ(kept->etag, etag());
    }
    // The partial file a refused answer left is continued once the server sends the file as it is.
    {
        std::lock_guard lock(encoded->mutex);
        encoded->codings.clear();
        encoded->ranges.clear();
    }
    auto again = download();
    again->setUrl(http.url("/encoded.mp4"));
    ASSERT_TRUE(run(again));
    ASSERT_EQ(again->state(), HttpRequest::State::Finished) << again->error()->reason();
    EXPECT_TRUE(readFile(destination()) == content);
    std::lock_guard lock(encoded->mutex);
    EXPECT_EQ(encoded->ranges, (std::vector<std::string>{"bytes=100000-"}));
}

// A body of unknown length that never ends (chunked, no Content-Length) is cut at its first
// byte past the most the file can hold: the top of the window the owner expects, or the
// whole size a range answer told. The server sends exactly that many bytes and waits: the
// download is still on; one byte more and it fails, dropping what that answer wrote and
// keeping what an earlier attempt had.
TEST_F(DownloadRequestTest, ABodyThatNeverEndsIsCutAtItsFirstBytePastTheSize) {
    constexpr std::size_t kSafetyNet = 64 * 1024 * 1024;  // where the server gives up anyway
    // Shared with the server's threads, which may outlive this function by a moment.
    struct Endless {
        std::mutex mutex;  // guards what follows
        std::shared_ptr<Gate> paused;
        std::size_t pauseAt = 0;  // bytes of the body
        bool sentAll = false;
    };
    auto endless = std::make_shared<Endless>();
    http.server.Get("/endless.mp4", [this, endless](const httplib::Request& req, httplib::Response& res) {
        tavo::testing::takeOverRanges(req);
        std::string range = req.get_header_value("Range");
        std::size_t from = 0;
        res.set_header("ETag", etag());
        res.set_header("Last-Modified", lastModified());
        if (hasPrefix(range, "bytes=")) {
            from = static_cast<std::size_t>(integerValueOfText(range.substr(6)));
            res.status = 206;
            res.set_header("Content-Range", format("bytes %zu-%zu/%zu", from, content.size() - 1, content.size()));
        }
        res.set_chunked_content_provider(
            "video/mp4", [this, endless, from](std::size_t offset, httplib::DataSink& sink) {
                std::shared_ptr<Gate> gate;
                std::size_t at;
                {
                    std::lock_guard lock(endless->mutex);
                    gate = endless->paused;
                    at = endless->pauseAt;
                    if (offset >= kSafetyNet) endless->sentAll = true;
                }
                if (offset >= kSafetyNet) {
                    sink.done();
                    return true;
                }
                if (gate && offset == at) gate->hold();
                std::size_t start = (from + offset) % content.size();
                std::size_t count = std::min<std::size_t>(content.size() - start, 16 * 1024);
                if (gate && offset < at) count = std::min(count, at - offset);
                return sink.write(content.data() + start, count);
            });
    });
    const auto whole = static_cast<std::int64_t>(content.size());
    struct Case {
        const char* name;
        std::int64_t held;      // bytes of a partial file there first
        std::int64_t expected;  // the length the owner expects (tolerance 1000), or -1
        std::int64_t most;      // the most the file may hold
    };
    const Case cases[] = {
        {"no length: the top of the window expected", 0, whole, whole + 1000},
        {"the rest of a file past the size its range told", 100000, -1, whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "Tmp");
        if (c.held > 0) writePartial(content.substr(0, static_cast<std::size_t>(c.held)));
        auto gate = std::make_shared<Gate>();
        {
            std::lock_guard lock(endless->mutex);
            endless->paused = gate;
            endless->pauseAt = static_cast<std::size_t>(c.most - c.held);
            endless->sentAll = false;
        }
        auto request = download();
        request->setUrl(http.url("/endless.mp4"));
        request->setExpectedLength(c.expected, 1000);
        bool ended = false;
        request->setCompletionBlock([&](const auto&) { ended = true; });
        request->setFailedBlock([&](const auto&) { ended = true; });
        request->startAsynchronous();
        const bool reached = waitFor([&] {
            std::error_code ec;
            return ended || static_cast<std::int64_t>(fs::file_size(temporary(), ec)) == c.most;
        });
        EXPECT_TRUE(reached && !ended) << "holding exactly the most, the download goes on";
        gate->release();
        ASSERT_TRUE(waitFor([&] { return ended; }));
        ASSERT_EQ(request->state(), HttpRequest::State::Failed);
        EXPECT_EQ(request->error()->kind, HttpErrorKind::UnusableAnswer) << request->error()->reason();
        EXPECT_TRUE(contains(request->error()->reason(), std::to_string(c.most))) << request->error()->reason();
        EXPECT_FALSE(fs::exists(destination()));
        EXPECT_TRUE(readFile(temporary()) == content.substr(0, static_cast<std::size_t>(c.held)))
            << "kept " << fs::file_size(temporary()) << " bytes";
        std::lock_guard lock(endless->mutex);
        EXPECT_FALSE(endless->sentAll) << "the client stopped reading";
    }
}

// The free space is asked as the file grows: a piece that would leave less than the room
// asked for fails the attempt as a full disk does, keeping what was written, and the next
// attempt, with room again, resumes from there.
TEST_F(DownloadRequestTest, ADownloadStopsBeforeItLeavesLessThanTheRoomAsked) {
    constexpr std::uint64_t kRoom = 50 * 1024 * 1024;
    constexpr std::uint64_t kSpaceForTheFile = 100000;          // of the 256 KB file
    std::atomic<std::uint64_t> disk{kRoom + kSpaceForTheFile};  // free before the download
    auto freeBytes = [&]() -> std::optional<std::uint64_t> {
        // Called on the network thread, which is the one writing the file.
        std::error_code ec;
        const auto held = fs::file_size(temporary(), ec);
        return disk.load() - (ec ? 0 : held);
    };
    auto request = download();
    request->setRoomToLeave(kRoom, freeBytes);
    ASSERT_TRUE(run(request));
    ASSERT_EQ(request->state(), HttpRequest::State::Failed);
    EXPECT_EQ(request->error()->kind, HttpErrorKind::ConnectionFailure);
    EXPECT_TRUE(contains(request->error()->reason(), "must stay free")) << request->error()->reason();
    const auto held = fs::file_size(temporary());
    EXPECT_LE(held, kSpaceForTheFile);
    EXPECT_GT(held, 0u);
    EXPECT_TRUE(readFile(temporary()) == content.substr(0, held));

    disk = kRoom + 10 * content.size();  // space freed
    auto again = download();
    again->setRoomToLeave(kRoom, freeBytes);
    ASSERT_TRUE(run(again));
    EXPECT_EQ(again->state(), HttpRequest::State::Finished);
    EXPECT_EQ(rangesSeen.back(), "bytes=" + std::to_string(held) + "-");
    EXPECT_TRUE(readFile(destination()) == content);
}

TEST_F(DownloadRequestTest, AFullDiskFailsClearlyAndKeepsWhatWasWritten) {
    // A file-size limit makes the disk "full" at 64 KB for this process only.
    constexpr rlim_t kRoom = 64 * 1024;
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = kRoom;
    setrlimit(RLIMIT_FSIZE, &limited);
    auto request = download();
    bool ran = run(request);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(ran);
    ASSERT_EQ(request->state(), HttpRequest::State::Failed);
    EXPECT_TRUE(contains(request->error()->reason(), "Cannot write the download file")) << request->error()->reason();
    EXPECT_FALSE(fs::exists(destination()));
    EXPECT_EQ(readFile(temporary()), content.substr(0, kRoom));

    auto again = download();
    ASSERT_TRUE(run(again));
    EXPECT_EQ(again->state(), HttpRequest::State::Finished);
    EXPECT_EQ(rangesSeen.back(), "bytes=" + std::to_string(kRoom) + "-");
    EXPECT_EQ(readFile(destination()), content);
}

TEST_F(DownloadRequestTest, RefusesPathsOutsideItsFolder) {
    const std::pair<fs::path, fs::path> cases[] = {
        {"../escape.mp4", "Tmp/vd_1.mp4"},
        {"Finished/vd_1.mp4", "Tmp/../../escape.mp4"},
        {"/tmp/escape.mp4", "Tmp/vd_1.mp4"},
    };
    for (const auto& [destination, temporary] : cases) {
        SCOPED_TRACE(destination.string() + " " + temporary.string());
        auto request = download(destination, temporary);
        ASSERT_TRUE(run(request));
        ASSERT_EQ(request->state(), HttpRequest::State::Failed);
        EXPECT_EQ(request->error()->reason(), "The download path is outside its folder");
    }
    EXPECT_TRUE(rangesSeen.empty());
    EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.mp4"));
}

TEST_F(DownloadRequestTest, CancelKeepsThePartialFileAndReportsNothing) {
    mode = Mode::SilentOnce;
    writeFile(temporary(), "kept");
    auto request = download();
    int callbacks = 0;
    request->setCompletionBlock([&](const auto&) { ++callbacks; });
    request->setFailedBlock([&](const auto&) { ++callbacks; });
    request->startAsynchronous();
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(mutex);
        return !rangesSeen.empty();
    }));
    request->cancel();
    RunLoop::main().drain();
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(readFile(temporary()), "kept");
}

TEST_F(DownloadRequestTest, ResumingSendsTheKeptValidatorAsIfRange) {
    struct Case {
        const char* name;
        Validators validators;
        std::string ifRange;
    };
    const Case cases[] = {
        {"entity tag", Validators::ETagAndDate, "\"v1\""},
        {"date only", Validators::DateOnly, lastModified()},
        {"no validator: the whole length is checked instead", Validators::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rangesSeen.clear();
        ifRangesSeen.clear();
        validators = c.validators;
        writePartial(content.substr(0, 100000));
        auto request = download();
        ASSERT_TRUE(run(request));
        ASSERT_EQ(request->state(), HttpRequest::State::Finished) << request->error()->reason();
        EXPECT_EQ(rangesSeen, (std::vector<std::string>{"bytes=100000-"}));
        EXPECT_EQ(ifRangesSeen, (std::vector<std::string>{c.ifRange}));
        EXPECT_EQ(readFile(destination()), content);
    }
}

TEST_F(DownloadRequestTest, AFileChangedOnTheServerIsFetchedWholeNeverJoined) {
    struct Case {
        const char* name;
        Validators validators;
        bool honourIfRange;
        std::size_t held;
        std::size_t changedSize;
        std::vector<std::string> ranges;
    };
    const std::string resume = "bytes=100000-";
    const std::string resumeAtEnd = "bytes=" + std::to_string(content.size()) + "-";
    const Case cases[] = {
        {"If-Range honoured: 200", Validators::ETagAndDate, true, 100000, 150000, {resume}},
        {"If-Range ignored: 206 with another tag", Validators::ETagAndDate, false, 100000, 300000, {resume, ""}},
        {"If-Range ignored: same length, another tag",
         Validators::ETagAndDate,
         false,
         100000,
         content.size(),
         {resume, ""}},
        {"date only, ignored: another date", Validators::DateOnly, false, 100000, 300000, {resume, ""}},
        {"no validator: another length", Validators::None, true, 100000, 300000, {resume, ""}},
        {"whole file held: 416 with another tag",
         Validators::ETagAndDate,
         false,
         content.size(),
         content.size(),
         {resumeAtEnd, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rangesSeen.clear();
        fs::remove(destination());
        version = 1;
        validators = c.validators;
        honourIfRange = c.honourIfRange;
        writePartial(content.substr(0, c.held));
        changeFile(sampleBytes(c.changedSize, 777));

        auto request = download();
        ASSERT_TRUE(run(request));
        ASSERT_EQ(request->state(), HttpRequest::State::Finished) << request->error()->reason();
        EXPECT_EQ(rangesSeen, c.ranges);
        EXPECT_TRUE(readFile(destination()) == changed) << "not the new file, whole";
        EXPECT_FALSE(fs::exists(temporary()));
        EXPECT_FALSE(fs::exists(record()));
    }
}

TEST_F(DownloadRequestTest, APartialFileWithoutARecordIsFetchedFromTheStart) {
    // Nothing says which file these bytes came from, so none of them is kept.
    writeFile(temporary(), content.substr(0, 5000));
    auto request = download();
    ASSERT_TRUE(run(request));
    ASSERT_EQ(request->state(), HttpRequest::State::Finished);
    EXPECT_EQ(rangesSeen, (std::vector<std::string>{""}));
    EXPECT_EQ(readFile(destination()), content);
}

TEST_F(DownloadRequestTest, AWeakEntityTagIsNeverSentAsIfRange) {
    HeaderList headers{{"ETag", "W/\"v1\""}, {"Last-Modified", lastModified()}};
    ResumeRecord record = ResumeRecord::ofAnswer(headers, 10);
    EXPECT_EQ(record.etag, "");
    EXPECT_EQ(record.validator(), lastModified());
}

TEST_F(DownloadRequestTest, AKilledDownloadResumesToTheSameBytes) {
    // Killed before any byte, after the first byte, a third in and one byte short of the end;
    // each run resumes what the one before held.
    for (std::size_t at : {std::size_t{0}, std::size_t{1}, content.size() / 3, content.size() - 1}) {
        SCOPED_TRACE("killed at " + std::to_string(at));
        ASSERT_NO_FATAL_FAILURE(killChildAt(at));
        EXPECT_FALSE(fs::exists(destination()));
    }
    EXPECT_EQ(runChild(), 0);
    std::lock_guard lock(mutex);
    EXPECT_EQ(rangesSeen.back(), "bytes=" + std::to_string(content.size() - 1) + "-");
    EXPECT_TRUE(readFile(destination()) == content) << "not byte-identical";
    EXPECT_FALSE(fs::exists(temporary()));
    EXPECT_FALSE(fs::exists(record()));
}

TEST_F(DownloadRequestTest, AKilledDownloadOfAFileThatThenChangedEndsWithTheNewFile) {
    honourIfRange = false;  // the sink's own check has to catch it
    ASSERT_NO_FATAL_FAILURE(killChildAt(content.size() / 3));
    changeFile(sampleBytes(content.size(), 99));  // same length: only the validator tells
    EXPECT_EQ(runChild(), 0);
    EXPECT_TRUE(readFile(destination()) == changed) << "not the new file, whole";
}

}  // namespace
