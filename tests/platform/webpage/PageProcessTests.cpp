// The page engine's process as tavo-page runs it: fenced in, held to its memory, and ended
// with its client, even one killed with SIGKILL; and the messages both ends read, which take
// nothing on trust.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/webpage/PageEngineServer.h"
#include "platform/webpage/PageMessage.h"
#include "platform/webpage/PageProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RealTimeWait.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace platform;

// Bytes of a frame as a socket would carry them.
std::vector<std::uint8_t> frameOf(PageMessage message) { return std::move(message).takeFrame(); }

TEST(PageMessageTest, AReaderTakesOnlyTheFieldsThatAreThere) {
    PageMessage message(PageMessageKind::Loaded);
    message.addText("题").addReal(320).addReal(1200.5);
    {
        PageMessageReader reader(message);
        EXPECT_EQ(reader.text(16), "题");
        EXPECT_EQ(reader.real(), 320);
        EXPECT_EQ(reader.real(), 1200.5);
        EXPECT_TRUE(reader.whole());
    }
    struct Case {
        const char* what;
        std::function<void(PageMessageReader&)> read;
    };
    const Case cases[] = {
        {"a text longer than asked for", [](PageMessageReader& r) { r.text(2); }},
        {"more fields than sent", [](PageMessageReader& r) { r.text(16), r.real(), r.real(), r.number(); }},
        {"a run of another length", [](PageMessageReader& r) { r.bytes(4); }},
        {"fewer fields than sent", [](PageMessageReader& r) { r.text(16), r.real(); }},
    };
    for (const auto& [what, read] : cases) {
        PageMessageReader reader(message);
        read(reader);
        EXPECT_FALSE(reader.whole()) << what;
    }
    PageMessage notFinite(PageMessageKind::LaidOut);
    notFinite.addReal(std::numeric_limits<double>::infinity()).addReal(std::nan(""));
    PageMessageReader reader(notFinite);
    reader.real();
    EXPECT_TRUE(reader.failed());
}

// A text that announces more bytes than the message holds fails, whatever is asked for.
TEST(PageMessageTest, ALengthPastTheBodyFailsTheReader) {
    PageMessage message(PageMessageKind::Link);
    message.addNumber(1000).addNumber(7);
    PageMessageReader reader(message);
    EXPECT_EQ(reader.text(1 << 20), "");
    EXPECT_TRUE(reader.failed());
}

TEST(PageMessageTest, FramesAreCutWhereverTheBytesArriveAndAnOversizedOneBreaksTheStream) {
    std::vector<std::uint8_t> stream;
    for (const char* text : {"a", "第二", ""}) {
        auto frame = frameOf(PageMessage(PageMessageKind::Link).addText(text));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    for (std::size_t chunk : {std::size_t(1), std::size_t(3), std::size_t(7), stream.size()}) {
        PageFrameReader frames(64);
        std::vector<std::string> links;
        for (std::size_t at = 0; at < stream.size(); at += chunk)
            ASSERT_TRUE(frames.add(stream.data() + at, std::min(chunk, stream.size() - at), [&](PageMessage message) {
                PageMessageReader reader(message);
                links.push_back(reader.text(64));
            }));
        EXPECT_EQ(links, (std::vector<std::string>{"a", "第二", ""})) << chunk;
    }
    PageFrameReader frames(4);
    int taken = 0;
    auto big = frameOf(PageMessage(PageMessageKind::Link).addText("longer than four"));
    EXPECT_FALSE(frames.add(big.data(), big.size(), [&](PageMessage) { ++taken; }));
    EXPECT_TRUE(frames.broken());
    auto small = frameOf(PageMessage(PageMessageKind::Ready));
    EXPECT_FALSE(frames.add(small.data(), small.size(), [&](PageMessage) { ++taken; }));
    EXPECT_EQ(taken, 0);
}

// The engine serves requests in the forms the web view writes; one it cannot read is not
// guessed at.
TEST(PageEngineServerTest, ARequestOutOfItsFormIsRefusedAndAPageIsServedInTurn) {
    PageEngineServer server;
    PageMessage layoutFirst(PageMessageKind::Layout);
    layoutFirst.addReal(320).addReal(480);
    EXPECT_FALSE(server.handle(layoutFirst)) << "nothing loaded to lay out";

    PageMessage load(PageMessageKind::Load);
    load.addText("http://site.test/a/")
        .addText("<title>题</title><img src=\"p.png\"><p>正文</p>")
        .addReal(320)
        .addReal(480);
    auto answers = server.handle(load);
    ASSERT_TRUE(answers);
    ASSERT_EQ(answers->size(), 2u);
    EXPECT_EQ((*answers)[0].kind(), PageMessageKind::PictureNamed);
    PageMessageReader named((*answers)[0]);
    EXPECT_EQ(named.text(100), "http://site.test/a/p.png");
    EXPECT_EQ((*answers)[1].kind(), PageMessageKind::Loaded);
    EXPECT_FALSE(server.handle(load)) << "one page an engine";

    PageMessage draw(PageMessageKind::Draw);
    draw.addReal(0).addReal(0).addNumber(kMaxPagePieceSide + 1).addNumber(8).addReal(2).addReal(0);
    EXPECT_FALSE(server.handle(draw)) << "a piece past the limit";
    PageMessage extra(PageMessageKind::Layout);
    extra.addReal(320).addReal(480).addNumber(1);
    EXPECT_FALSE(server.handle(extra)) << "a field too many";
    PageMessage unknown(PageMessageKind::Ready);
    EXPECT_FALSE(server.handle(unknown));
}

class PageProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::install(std::make_shared<ManualClock>());
        RunLoop::main().reset();
    }
    void TearDown() override {
        RunLoop::main().reset();
        platform::testing::resetWorld();
    }
};

// The sanitizers' allocators end a process that asks for more than it may have themselves,
// with their own report and status, where the engine's own code says it ran out of memory.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kOutOfMemory = "the page engine ended with status 1";
#elif defined(__SANITIZE_THREAD__)
constexpr const char* kOutOfMemory = "the page engine ended with status 66";
#else
constexpr const char* kOutOfMemory = "the page engine ran out of its memory (16 MB)";
#endif

TEST_F(PageProcessTest, AnEngineAskedToHoldMoreThanItsMemoryEndsSayingWhy) {
    std::optional<std::string> ended;
    bool built = false;
    auto engine = PageProcess::start(nullptr, [&](const std::string& why) { ended = why; },
                                     {16 << 20, PageProcess::kStuckSeconds});
    engine->request(
        PageMessage(PageMessageKind::Load).addText("http://site.test/").addText("<p>页</p>").addReal(320).addReal(480),
        PageProcess::kFirstLayoutSeconds, "the first layout", [&](const PageMessage&) { built = true; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return built || ended; }, tavo::testing::kRealTimeFailSafe));
    ASSERT_TRUE(built) << ended.value_or("");
    // The largest picture a page may have: 64 MB of pixels, past 16 MB and what the engine
    // had made ready before its limit was set.
    PageMessage picture(PageMessageKind::Picture);
    picture.addText("http://site.test/p.png").addNumber(4096).addNumber(4096).addNumber(4096).addNumber(4096);
    picture.addRoom(std::size_t(4096) * 4096 * 4);
    engine->send(std::move(picture));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return ended.has_value(); }, tavo::testing::kRealTimeFailSafe));
    EXPECT_EQ(*ended, kOutOfMemory);
}

// The clock stepped far past a budget ends nothing: an engine is held to the time it spent.
TEST_F(PageProcessTest, AClockSteppedAheadOfASoundEngineEndsNothing) {
    std::vector<std::string> ended;
    bool built = false;
    auto engine = PageProcess::start(nullptr, [&](const std::string& why) { ended.push_back(why); });
    engine->request(
        PageMessage(PageMessageKind::Load).addText("http://site.test/").addText("<p>页</p>").addReal(320).addReal(480),
        PageProcess::kFirstLayoutSeconds, "the first layout", [&](const PageMessage&) { built = true; });
    RunLoop::main().advance(100 * PageProcess::kStartSeconds);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return built || !ended.empty(); }, tavo::testing::kRealTimeFailSafe));
    EXPECT_TRUE(built);
    EXPECT_TRUE(ended.empty()) << ended.front();
}

// The engine that never finishes building its page is ended once it has spent its budget on
// it, and its owner hears nothing more of it: a later request is dropped.
TEST_F(PageProcessTest, AnEngineThatSpendsItsBudgetIsEndedAndNothingMoreIsHeard) {
    ::setenv("TAVO_PAGE_ENGINE", tavo::testing::paths::kFaultyPageEngine, 1);
    std::vector<std::string> ended;
    int answers = 0;
    auto engine = PageProcess::start(nullptr, [&](const std::string& why) { ended.push_back(why); });
    ::unsetenv("TAVO_PAGE_ENGINE");
    auto load = [] {
        return PageMessage(PageMessageKind::Load)
            .addText("http://site.test/")
            .addText("<!--hang-->")
            .addReal(320)
            .addReal(480);
    };
    engine->request(load(), PageProcess::kFirstLayoutSeconds, "the first layout",
                    [&](const PageMessage&) { ++answers; });
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            if (PageProcess::workingCount() > 0) RunLoop::main().advance(PageProcess::kRecheckSeconds);
            return !ended.empty();
        },
        tavo::testing::kRealTimeFailSafe));
    ASSERT_EQ(ended, std::vector<std::string>{"the page engine passed its deadline: the first layout took over 1 s"});
    EXPECT_TRUE(engine->hasEnded());
    EXPECT_EQ(PageProcess::busyCount(), 0);
    EXPECT_EQ(PageProcess::workingCount(), 0);

    engine->request(load(), PageProcess::kFirstLayoutSeconds, "the first layout",
                    [&](const PageMessage&) { ++answers; });
    EXPECT_EQ(PageProcess::busyCount(), 0);
    RunLoop::main().advance(PageProcess::kStartSeconds);
    RunLoop::main().drain();
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(ended.size(), 1u);
}

// An engine that waits on something that will not come spends none of its budget: it is
// ended as stuck once it has spent no time for as long as it may (a second here).
TEST_F(PageProcessTest, AnEngineThatSpendsNoTimeOwingAnAnswerIsEndedAsStuck) {
    ::setenv("TAVO_PAGE_ENGINE", tavo::testing::paths::kFaultyPageEngine, 1);
    std::optional<std::string> ended;
    auto engine =
        PageProcess::start(nullptr, [&](const std::string& why) { ended = why; }, {PageProcess::kMemoryBytes, 1});
    ::unsetenv("TAVO_PAGE_ENGINE");
    engine->request(PageMessage(PageMessageKind::Load)
                        .addText("http://site.test/")
                        .addText("<!--block-->")
                        .addReal(320)
                        .addReal(480),
                    PageProcess::kFirstLayoutSeconds, "the first layout", [](const PageMessage&) {});
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            if (PageProcess::workingCount() > 0) RunLoop::main().advance(PageProcess::kRecheckSeconds);
            return ended.has_value();
        },
        tavo::testing::kRealTimeFailSafe));
    EXPECT_EQ(*ended, "the page engine is stuck: the first layout spent no time in 1 s");
}

// Whether the client leaves as tavo does (_Exit) or is killed with SIGKILL, its engine goes
// with it: this test process takes the orphan in (a subreaper) and sees it end.
TEST(PageEngineLifeTest, AnEngineEndsWithItsClientEvenOneKilled) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0), 0);
    for (const char* how : {"wait", "exit"}) {
        SCOPED_TRACE(how);
        int output[2];
        ASSERT_EQ(::pipe(output), 0);
        pid_t client = ::fork();
        ASSERT_GE(client, 0);
        if (client == 0) {
            ::dup2(output[1], STDOUT_FILENO);
            ::close(output[0]);
            ::execl(tavo::testing::paths::kPageEngineParentChild, tavo::testing::paths::kPageEngineParentChild, how,
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(output[1]);
        FILE* said = ::fdopen(output[0], "r");
        int engine = 0;
        ASSERT_EQ(std::fscanf(said, "%d", &engine), 1);
        std::fclose(said);
        ASSERT_GT(engine, 0);
        const int watched = int(::syscall(SYS_pidfd_open, engine, 0));
        ASSERT_GE(watched, 0);
        if (std::string(how) == "wait") ::kill(client, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(client, &status, 0), client);

        pollfd gone{watched, POLLIN, 0};
        ASSERT_EQ(::poll(&gone, 1, int(tavo::testing::kRealTimeFailSafe * 1000)), 1)
            << "the engine outlived its client";
        ::close(watched);
        ASSERT_EQ(::waitpid(engine, &status, 0), engine);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
}

// Once fenced in, the engine may read its fonts and nothing else, write nothing, open no
// socket, start no program and lift no limit of its own.
TEST(PageEngineSandboxTest, AFencedEngineReadsItsFontsAndDoesNothingElse) {
    const auto folder = std::filesystem::temp_directory_path() / ("tavo-fence-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto readable = folder / "readable";
    { std::ofstream(readable) << "anyone may read this"; }
    auto end = tavo::testing::runToEnd(tavo::testing::paths::kPageEngineFenceChild,
                                       {folder.string(), readable.string()}, tavo::testing::kRealTimeFailSafe);
    EXPECT_EQ(end.exitStatus, 0) << end.output;
    EXPECT_EQ(end.output,
              "fence memory=1 filters=1 landlock=1\n"
              "font-read allowed\n"
              "other-read refused\n"
              "create refused\n"
              "write refused\n"
              "truncate refused\n"
              "remove refused\n"
              "rename refused\n"
              "socket-inet refused\n"
              "socket-unix refused\n"
              "exec refused\n"
              "lift-limit refused\n"
              "read-limit allowed\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "existing"));
    EXPECT_FALSE(std::filesystem::exists(folder / "made"));
    std::filesystem::remove_all(folder);
}

}  // namespace
