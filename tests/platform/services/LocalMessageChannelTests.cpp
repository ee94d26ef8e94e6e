/*
 * Exercises the local socket channel from both ends within one process: which messages it takes,
 * what each sender is told and who owns the socket file. The channel answers the sender first and
 * leaves the handler to a later turn of the main loop, so the tests check the send result and then
 * drive the loop to see what arrived. Raw sockets play a file left by a dead instance and a peer
 * that never speaks.
 */
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "ServicesTest.h"
#include "platform/foundation/Json.h"
#include "platform/services/LocalMessageChannel.h"
#include "tests/support/RealTimeWait.h"

using namespace platform;

class LocalMessageChannelTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        socketPath = LocalMessageChannel::defaultSocketPath();
    }
    // Listens with a "push" handler that collects what reaches the main thread.
    std::shared_ptr<LocalMessageChannel> listening(LocalMessageChannel::Options options = {}) {
        auto channel = make<LocalMessageChannel>();
        // Replaces any path the caller gave, so a test fills in only the option it is about.
        options.socketPath = socketPath;
        EXPECT_TRUE(channel->listen(options));
        // The handler writes into the fixture, so the channel must not outlive it; the tests hold
        // the returned pointer in a local variable.
        channel->setHandler(kLocalMessagePush, [this](const Value& body) { received.push_back(body); });
        return channel;
    }
    sockaddr_un address() const {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socketPath.c_str());
        return address;
    }
    // A peer that connects and then says nothing.
    int connectSilently() const {
        // On success the caller owns the descriptor and must close it. On failure it is closed
        // here and -1 comes back.
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un to = address();
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) return fd;
        ::close(fd);
        return -1;
    }
    std::filesystem::path socketPath;
    // Filled by the handler on the main loop, which the test itself drives, so reading it needs no
    // lock.
    std::vector<Value> received;
};

TEST_F(LocalMessageChannelTest, MessageReachesTheHandlerOnTheMainRunLoop) {
    auto channel = listening();
    // Nested dictionaries, non-ASCII text and a number must all come back equal after the trip
    // through the socket.
    Value payload(Dictionary{{"aps", Dictionary{{"alert", "新视频"}, {"t", 2}}}});
    EXPECT_EQ(LocalMessageChannel::send(kLocalMessagePush, payload), LocalMessageChannel::SendResult::Delivered);
    EXPECT_TRUE(received.empty());  // handed over, not yet run: only the main loop runs handlers
    ASSERT_TRUE(loop.runUntil([&] { return !received.empty(); }, tavo::testing::kRealTimeFailSafe));
    EXPECT_EQ(received[0], payload);
}

TEST_F(LocalMessageChannelTest, BadMessagesAreRefusedAndTheChannelGoesOn) {
    LocalMessageChannel::Options options;
    // Small enough for the 4096-byte case to exceed it, while the other cases stay below and are
    // judged on their content.
    options.maxMessageBytes = 1024;
    auto channel = listening(options);
    struct Case {
        const char* what;
        std::string bytes;
        const char* answer;
    } cases[] = {
        {"not JSON", "{\"kind\": \"push\", \"body\": {\n", "error malformed"},
        {"not an object", "[\"push\"]\n", "error malformed"},
        {"kind not a text", "{\"kind\": 2, \"body\": {}}\n", "error malformed"},
        {"invalid UTF-8", "{\"kind\": \"push\", \"body\": \"\xff\xfe\"}\n", "error malformed"},
        {"unknown kind", "{\"kind\": \"shell\", \"body\": \"rm -rf /\"}\n", "error unknown kind"},
        {"over the limit", "{\"kind\": \"push\", \"body\": \"" + std::string(4096, 'x') + "\"}\n", "error too large"},
    };
    // The raw bytes go out as they are, because send would only build well-formed messages. A
    // missing reply becomes "(none)" and fails the comparison with the case named.
    for (const Case& c : cases) {
        auto answer = LocalMessageChannel::exchange(socketPath, c.bytes, 5);
        EXPECT_EQ(answer.value_or("(none)"), c.answer) << c.what;
    }
    Value large(std::string(256 * 1024, 'y'));  // more than the socket buffers hold
    // At 256 KiB the refusal can come while the sender is still writing; it must still be reported
    // as Rejected.
    EXPECT_EQ(LocalMessageChannel::send(socketPath, kLocalMessagePush, large),
              LocalMessageChannel::SendResult::Rejected);

    EXPECT_EQ(LocalMessageChannel::send(kLocalMessagePush, Value(Dictionary{{"ok", true}})),
              LocalMessageChannel::SendResult::Delivered);
    ASSERT_TRUE(loop.runUntil([&] { return !received.empty(); }, tavo::testing::kRealTimeFailSafe));
    // Exactly one, so none of the refused bodies above reached the handler, and the channel still
    // served a good message after them.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0]["ok"].boolValue());
}

TEST_F(LocalMessageChannelTest, PeerOfAnotherUserIsNotRead) {
    LocalMessageChannel::Options options;
    // Any user id but our own will do: it makes this very process the stranger.
    options.allowedUser = ::getuid() + 1;
    auto channel = listening(options);
    EXPECT_EQ(LocalMessageChannel::send(kLocalMessagePush, Value(Dictionary{})),
              LocalMessageChannel::SendResult::Rejected);
    // Gives a delivery posted by mistake its chance to run; without this turn the vector would be
    // empty in any case.
    loop.drain();
    EXPECT_TRUE(received.empty());
}

TEST_F(LocalMessageChannelTest, NothingListening) {
    // NoInstance means nobody answered, whereas Rejected means a live channel refused. Callers
    // need to tell the two apart.
    EXPECT_EQ(LocalMessageChannel::send(kLocalMessagePush, Value(Dictionary{})),
              LocalMessageChannel::SendResult::NoInstance);
}

TEST_F(LocalMessageChannelTest, OneInstanceOwnsTheSocket) {
    // A socket file left by an instance that died is taken over.
    int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at = address();
    // Binding creates the socket file and closing the descriptor does not remove it, so what stays
    // behind is a path on which nobody accepts.
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ::close(stale);
    auto first = listening();
    ASSERT_TRUE(first->isListening());

    // A second instance does not take the socket of a live one, and closing it leaves the
    // live one's socket in place.
    auto second = make<LocalMessageChannel>();
    LocalMessageChannel::Options options;
    options.socketPath = socketPath;
    EXPECT_FALSE(second->listen(options));
    second.reset();
    EXPECT_TRUE(std::filesystem::exists(socketPath));
    // The file being there is not enough; the first channel must still answer on it.
    EXPECT_EQ(LocalMessageChannel::send(kLocalMessagePush, Value(Dictionary{})),
              LocalMessageChannel::SendResult::Delivered);

    // `first` still exists after this, so it is close itself, not the destructor, that removes the
    // file.
    first->close();
    EXPECT_FALSE(std::filesystem::exists(socketPath));
    auto third = listening();  // the path is free again
    EXPECT_TRUE(third->isListening());
}

TEST_F(LocalMessageChannelTest, SomethingElseAtTheSocketPathIsLeftAlone) {
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before listen looks at the path. A plain file there makes listen fail rather than delete it.
    std::ofstream(socketPath) << "notes";
    auto channel = make<LocalMessageChannel>();
    EXPECT_FALSE(channel->listen({.socketPath = socketPath}));
    EXPECT_EQ(readFile(socketPath), "notes");
}

TEST_F(LocalMessageChannelTest, SocketIsPrivateToItsUser) {
    auto channel = listening();
    auto permissions = std::filesystem::status(socketPath).permissions();
    // Only the group and other bits are kept. Mode 0600 leaves nothing and passes; 0660 would
    // leave 0060 and fail.
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(LocalMessageChannelTest, ChannelClosedBeforeTheMainLoopRanDropsTheMessage) {
    auto channel = listening();
    // Delivered means that the channel took the message, not that a handler has run.
    EXPECT_EQ(LocalMessageChannel::send(kLocalMessagePush, Value(Dictionary{})),
              LocalMessageChannel::SendResult::Delivered);
    channel.reset();
    loop.drain();  // the posted delivery finds no channel and does nothing
    EXPECT_TRUE(received.empty());
}

TEST_F(LocalMessageChannelTest, SilentPeerIsDroppedAndDoesNotHoldTheChannel) {
    auto channel = listening({.readTimeout = 0.2});
    // Connects before the real sender does, so the channel has a peer with nothing to say ahead of
    // the message.
    int silent = connectSilently();
    ASSERT_GE(silent, 0);
    // The next sender waits at most the silent peer's time-out.
    EXPECT_EQ(LocalMessageChannel::send(kLocalMessagePush, Value(Dictionary{})),
              LocalMessageChannel::SendResult::Delivered);
    ASSERT_TRUE(loop.runUntil([&] { return received.size() == 1; }, tavo::testing::kRealTimeFailSafe));
    ::close(silent);
}

TEST_F(LocalMessageChannelTest, ClosingDoesNotWaitForASilentPeer) {
    // The 30-second time-out is well above the 10-second bound below: a close that waited for the
    // silent peer's time-out would fail, while a slow machine still has room to pass.
    auto channel = listening({.readTimeout = 30});
    int silent = connectSilently();
    ASSERT_GE(silent, 0);
    auto started = std::chrono::steady_clock::now();
    channel->close();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    ::close(silent);
}
