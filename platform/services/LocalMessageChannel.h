#pragma once
// The running app's mailbox on this machine: a Unix domain socket (tmp/tavo.sock under the
// app's home) through which another process hands it a push payload, an incoming URL or a
// local notification, the way the phone's system services would.
//
// Wire format, one message per connection: a JSON object {"kind": text, "body": any}
// followed by a line end; the app answers "ok" or "error <reason>" on one line and closes.
// The listener runs on its own thread and only reads, checks and answers; each accepted
// message is handed to the handler of its kind on the main run loop. Invariants:
// - only a peer of the allowed user (the app's own user; SO_PEERCRED) is read at all;
// - a message longer than maxMessageBytes, one that is not JSON or not such an object, and
//   one of a kind without a handler are answered with an error and a log line, never
//   delivered;
// - a connection that stays silent is dropped after readTimeout seconds, so one stuck peer
//   cannot hold the mailbox;
// - one instance owns the socket path at a time: it holds an exclusive lock on
//   "tavo.sock.lock" while it listens, so a second instance never takes over (or removes)
//   the socket of a live one, and a socket file left by one that died is replaced.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {

inline constexpr const char* kLocalMessagePush = "push";
inline constexpr const char* kLocalMessageUrl = "url";
inline constexpr const char* kLocalMessageLocalNotification = "local";

class LocalMessageChannel final : public Object {
    TAVO_OBJECT(LocalMessageChannel, Object)
public:
    using Handler = std::function<void(const Value& body)>;

    struct Options {
        std::filesystem::path socketPath{};  // empty: defaultSocketPath()
        std::optional<uid_t> allowedUser{};  // empty: the user running the app
        std::size_t maxMessageBytes = 64 * 1024;
        double readTimeout = 2.0;  // seconds a peer may take to send its message
    };

    enum class SendResult {
        Delivered,   // a running app accepted the message
        NoInstance,  // nothing listens at the socket
        Rejected,    // an app listens but refused the message
    };

    static std::shared_ptr<LocalMessageChannel> sharedInstance();
    static std::filesystem::path defaultSocketPath();

    LocalMessageChannel() = default;
    ~LocalMessageChannel() override;

    // Starts listening. False (with a log line) when another instance already listens at
    // the path or the socket cannot be made. Main thread.
    bool listen(Options options);
    bool listen();
    void close();
    bool isListening() const { return listener_.joinable(); }

    // The main-thread handler of one kind of message; an empty handler removes it.
    void setHandler(const std::string& kind, Handler handler);

    // Client side, for a second process (`tavo --push JSON`): hands a message to the app
    // listening at the path.
    static SendResult send(std::string_view kind, const Value& body);
    static SendResult send(const std::filesystem::path& socketPath, std::string_view kind, const Value& body,
                           double timeoutSeconds = 2.0);
    // True when an app listens at the path (it sees an empty connection and ignores it).
    static bool isInstanceRunning(const std::filesystem::path& socketPath);
    // Sends raw bytes as one message and returns the app's answer line; nothing when no
    // app listens or it closed without an answer.
    static std::optional<std::string> exchange(const std::filesystem::path& socketPath, std::string_view bytes,
                                               double timeoutSeconds, bool* connected = nullptr);

private:
    void listenLoop();
    void serve(int connection);
    std::string accept(const std::string& message);
    void closeDescriptors();
    void releaseLock();
    bool hasHandler(const std::string& kind);

    Options options_;           // set by listen() before the thread starts
    int listenFd_ = -1;         // owned; used by the listener thread
    int wakeFd_ = -1;           // owned; written by close() to end the listener
    int lockFd_ = -1;           // owned; its lock marks the path as ours
    std::thread listener_;      // owned; joined by close()
    std::mutex handlersMutex_;  // handlers_: set on the main thread, looked up by the listener
    std::map<std::string, Handler> handlers_;
};

}  // namespace platform
