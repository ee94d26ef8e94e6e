#include "platform/net/DownloadRequest.h"

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <mutex>

#include "platform/foundation/Text.h"
#include "tests/platform/net/NetTestSupport.h"

using namespace platform;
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
    Ranges,      // 206 from the asked offset; 416 past the end
    Ignore,      // always 200 with the whole file
    DropHalfway, // like Ranges, but the connection closes after half the file
    SilentOnce,  // the first request gets no answer at all; later ones as Ranges
    Missing,     // 404 with an error page
};

class DownloadRequestTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        content.resize(256 * 1024);
        std::uint32_t x = 12345;
        for (char& c : content) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
        http.server.Get("/video.mp4", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
    }

    void serve(const httplib::Request& req, httplib::Response& res) {
        tavo::testing::takeOverRanges(req);
        std::string range = req.get_header_value("Range");
        int hit;
        {
            std::lock_guard lock(mutex);
            rangesSeen.push_back(range);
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
        std::size_t from = 0;
        if (mode != Mode::Ignore && hasPrefix(range, "bytes=")) {
            from = static_cast<std::size_t>(integerValueOfText(range.substr(6)));
            if (from >= content.size()) {
                res.status = 416;
                res.set_header("Content-Range", "bytes */" + std::to_string(content.size()));
                return;
            }
            res.status = 206;
            res.set_header("Content-Range", format("bytes %zu-%zu/%zu", from, content.size() - 1, content.size()));
        }
        if (mode == Mode::DropHalfway) {
            res.set_content_provider(content.size() - from, "video/mp4",
                                     [this, from](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         std::size_t half = content.size() / 2;
                                         if (from + offset >= half) return false;  // the line goes dead
                                         sink.write(content.data() + from + offset, half - from - offset);
                                         return true;
                                     });
            return;
        }
        res.set_content(content.substr(from), "video/mp4");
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

    fs::path destination() const { return folder / "Finished/vd_1.mp4"; }
    fs::path temporary() const { return folder / "Tmp/vd_1.mp4"; }

    std::string content;
    std::atomic<Mode> mode{Mode::Ranges};
    std::mutex mutex;  // guards rangesSeen: server threads write, the test reads
    std::vector<std::string> rangesSeen;
    std::vector<double> progress;
};

TEST_F(DownloadRequestTest, ResumesFromThePartialFileWithARangeRequest) {
    writeFile(temporary(), content.substr(0, 100000));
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
    writeFile(temporary(), std::string(5000, 'X'));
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

    mode = Mode::Ranges;
    auto second = download();
    ASSERT_TRUE(run(second));
    ASSERT_EQ(second->state(), HttpRequest::State::Finished);
    EXPECT_EQ(rangesSeen.back(), "bytes=" + std::to_string(content.size() / 2) + "-");
    EXPECT_EQ(readFile(destination()), content);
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
        writeFile(temporary(), c.held);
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
    request->setTimeOutSeconds(0.3);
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

}  // namespace
