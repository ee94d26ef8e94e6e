// The client's resumable download against the stand-in server's media: a download cut off
// part way and resumed later ends with the file the server serves then, whole, whether or
// not the file changed under its address meanwhile.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/DownloadRequest.h"
#include "platform/net/ResumeRecord.h"
#include "server/Site.h"
#include "tests/server/HttpFetch.h"
#include "tests/server/TestServer.h"
#include "tests/support/RealTimeWait.h"

namespace server::testing {
namespace {

namespace fs = std::filesystem;
using platform::DownloadRequest;
using platform::HttpRequest;

constexpr const char* kMedia = "m0/vga.mp4";

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Why the request failed, for a message; a request still running when the wait gave up has
// no error to name.
std::string failureOf(const HttpRequest& request) {
    return request.error() ? request.error()->reason() : std::string("no error: it has not ended");
}

std::int64_t sizeOf(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

class ResumedDownloadTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        platform::Clock::installSystem();
        platform::RunLoop::main().reset();
        folder = fs::temp_directory_path() / ("tavo-resume-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        original = contentOf(testDataFolder() / "media" / kMedia);
        ASSERT_GT(original.size(), 100'000u);
    }
    void TearDown() override {
        server().site().restoreMedia(kMedia);
        platform::RunLoop::main().reset();
        fs::remove_all(folder);
        ServerTest::TearDown();
    }

    std::shared_ptr<DownloadRequest> download() {
        auto request = DownloadRequest::withUrl(url(std::string("/media/") + kMedia));
        request->setFolder(folder);
        request->setTemporaryPath(temporary());
        request->setDestinationPath(destination());
        return request;
    }

    // The first part of the file, as a download cut off there leaves it.
    void downloadPart(std::int64_t bytes) {
        // Slow enough that the rest is still on its way when a busy machine looks late: the cut
        // is at a third, the whole file would take three seconds.
        server().faults().setForPath(std::string("/media/") + kMedia, Fault::throttle(256 * 1024));
        auto request = download();
        request->startAsynchronous();
        bool cut = platform::RunLoop::main().runUntil([&] { return sizeOf(temporary()) >= bytes; },
                                                      tavo::testing::kRealTimeFailSafe);
        request->cancel();
        server().faults().clear();
        ASSERT_TRUE(cut);
        ASSERT_LT(sizeOf(temporary()), static_cast<std::int64_t>(original.size()));
    }

    std::shared_ptr<DownloadRequest> runToTheEnd() {
        auto request = download();
        bool ended = false;
        request->setCompletionBlock([&](const auto&) { ended = true; });
        request->setFailedBlock([&](const auto&) { ended = true; });
        request->startAsynchronous();
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return ended; }, tavo::testing::kRealTimeFailSafe));
        return request;
    }

    fs::path temporary() const { return folder / "Tmp" / "vga.mp4"; }
    fs::path destination() const { return folder / "Finished" / "vga.mp4"; }

    fs::path folder;
    std::string original;
};

TEST_F(ResumedDownloadTest, EndsWithTheFileServedAtTheEndWholeNeverAMix) {
    std::string sameLength = original;
    for (char& c : sameLength) c = static_cast<char>(c ^ 0x5a);
    struct Case {
        const char* name;
        std::optional<std::string> replacement;  // what the address serves after the cut
        int resumedStatus;
    };
    const Case cases[] = {
        {"unchanged: the rest is appended", std::nullopt, 206},
        {"changed, shorter", original.substr(0, original.size() / 2) + "another ending", 200},
        {"changed, longer", original + original, 200},
        {"changed, same length", sameLength, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        server().site().restoreMedia(kMedia);
        ASSERT_NO_FATAL_FAILURE(downloadPart(static_cast<std::int64_t>(original.size() / 3)));
        if (c.replacement) server().site().replaceMedia(kMedia, *c.replacement);
        server().requestLog().clear();

        auto request = runToTheEnd();
        ASSERT_EQ(request->state(), HttpRequest::State::Finished) << failureOf(*request);
        auto answers = server().requestLog().entriesForPath(std::string("/media/") + kMedia);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].status, c.resumedStatus);
        EXPECT_TRUE(contentOf(destination()) == c.replacement.value_or(original)) << "not the served file, whole";
    }
}

TEST_F(ResumedDownloadTest, AWholeFileHeldBeforeItsMoveCompletesOrStartsOver) {
    // Killed after the last byte, before the file was moved into place.
    Fetched answer = fetch(url(std::string("/media/") + kMedia));
    ASSERT_EQ(answer.status, 200);
    const std::string changed = "a file that came after";
    const std::optional<std::string> replacements[] = {std::nullopt, changed};
    for (const auto& replacement : replacements) {
        SCOPED_TRACE(replacement ? "changed" : "unchanged");
        fs::remove_all(folder);
        fs::create_directories(temporary().parent_path());
        std::ofstream(temporary(), std::ios::binary) << original;
        platform::ResumeRecord record{answer.headers["etag"], answer.headers["last-modified"],
                                      static_cast<std::int64_t>(original.size())};
        ASSERT_TRUE(record.save(temporary()));
        server().site().restoreMedia(kMedia);
        if (replacement) server().site().replaceMedia(kMedia, *replacement);

        auto request = runToTheEnd();
        ASSERT_EQ(request->state(), HttpRequest::State::Finished) << failureOf(*request);
        EXPECT_TRUE(contentOf(destination()) == replacement.value_or(original)) << "not the served file, whole";
        EXPECT_FALSE(fs::exists(platform::ResumeRecord::pathFor(temporary())));
    }
}

}  // namespace
}  // namespace server::testing
