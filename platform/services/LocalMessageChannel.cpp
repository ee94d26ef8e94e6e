/*
 * Carries one-line JSON messages between processes over a Unix socket, with both the listening and
 * the sending side here. listen() takes a file lock, binds the socket and starts a thread; that
 * thread polls, then serve() checks the peer and reads a line, and accept() validates it and posts
 * the body to the main run loop. The handler map is shared by both threads under handlersMutex_,
 * while options_ and the descriptors are set before the thread starts and released after it is
 * joined. send() and isInstanceRunning() are the client side and need no channel object.
 */
#include "platform/services/LocalMessageChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kArea = "message-channel";

// Gives nothing for an empty path or one that does not fit. A path as long as sun_path is refused
// too, because the zeroed structure must keep at least one null byte after the text: with 108
// bytes, 107 characters is the longest path.
std::optional<sockaddr_un> socketAddress(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.empty() || text.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, text.data(), text.size());
    return address;
}

// Connects to the socket at `path`; -1 when nothing listens there.
int connectTo(const fs::path& path) {
    auto address = socketAddress(path);
    if (!address) return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The steady clock does not jump when the system time is changed, so deadlines built from it hold.
// Its values only make sense compared with one another.
double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Waits until `fd` is readable, the deadline passes (real time: this is peer I/O, not app
// time) or `abortFd` becomes readable (the channel is closing; -1 for none).
bool waitReadable(int fd, double deadline, int abortFd) {
    for (;;) {
        // Recomputed on every pass, so an interrupted poll resumes with the time that remains and
        // not with the full timeout.
        double left = deadline - secondsNow();
        if (left <= 0) return false;
        pollfd entries[2] = {{fd, POLLIN, 0}, {abortFd, POLLIN, 0}};
        // The added millisecond rounds up: with 0.0004 s left the cast gives 0, which would make
        // poll return at once and the loop spin, so it waits 1 ms instead. Without an abortFd just
        // the first entry is passed, and the second keeps its zero revents.
        int ready = ::poll(entries, abortFd >= 0 ? 2 : 1, static_cast<int>(left * 1000) + 1);
        // When both descriptors are ready the abort wins, so closing the channel is not held up by
        // a peer that keeps sending.
        if (ready > 0) return entries[1].revents == 0;
        if (ready < 0 && errno != EINTR) return false;
    }
}

bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a peer that has
        // hung up into an error return; without it SIGPIPE would by default end the process.
        ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Reads up to a line end or the end of the stream; nothing when more than `limit` bytes
// come first or the deadline passes. `tooLong` tells the two apart.
std::optional<std::string> readLine(int fd, std::size_t limit, double deadline, int abortFd, bool* tooLong) {
    std::string line;
    char chunk[4096];
    for (;;) {
        // The deadline is one moment for the whole line, not a fresh allowance per chunk. With 2 s
        // in total, a peer whose first bytes arrive after 1.5 s has 0.5 s left to finish.
        if (!waitReadable(fd, deadline, abortFd)) return std::nullopt;
        ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        // End of stream returns what has arrived, even without a line end. An empty result
        // therefore means that the peer closed without sending, or sent an empty line.
        if (got == 0) return line;
        std::string_view piece(chunk, static_cast<std::size_t>(got));
        std::size_t end = piece.find('\n');
        // When no line end is found, end is npos and substr takes the whole chunk. Bytes after a
        // line end are dropped, which fits one message per connection.
        line.append(piece.substr(0, end));
        // Checked after each chunk, so the buffer holds at most one chunk more than the limit. The
        // line end is not counted: with a limit of 10, ten bytes and a line end pass and eleven
        // bytes fail.
        if (line.size() > limit) {
            if (tooLong) *tooLong = true;
            return std::nullopt;
        }
        if (end != std::string_view::npos) return line;
    }
}

}  // namespace

std::shared_ptr<LocalMessageChannel> LocalMessageChannel::sharedInstance() {
    return platform::sharedInstance<LocalMessageChannel>();
}

fs::path LocalMessageChannel::defaultSocketPath() { return paths::tmp() / "tavo.sock"; }

LocalMessageChannel::~LocalMessageChannel() { close(); }

bool LocalMessageChannel::listen() { return listen(Options{}); }

bool LocalMessageChannel::listen(Options options) {
    // A call while already listening succeeds but ignores the new options; close() has to come
    // first to change them.
    if (isListening()) return true;
    if (options.socketPath.empty()) options.socketPath = defaultSocketPath();
    // Filled in here so that serve() can read allowedUser without checking that it is set.
    if (!options.allowedUser) options.allowedUser = ::getuid();
    options_ = std::move(options);
    const fs::path& path = options_.socketPath;
    auto address = socketAddress(path);
    if (!address) {
        logError(kArea, "socket path too long: " + path.string());
        return false;
    }
    // Whoever holds the lock owns the socket path; the kernel drops the lock when its
    // holder dies, so a socket file found while holding it is a leftover.
    fs::path lockPath = path;
    lockPath += ".lock";
    // The lock lives on a separate file because the socket file is removed and made anew. The lock
    // file is left in place afterwards: deleting it could let two processes hold locks on two
    // different files of the same name.
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        // errno is examined before anything else can change it, to tell a lock held by another
        // process from a real failure.
        bool held = lockFd_ >= 0 && errno == EWOULDBLOCK;
        if (held)
            logWarning(kArea, "another instance already listens at " + path.string());
        else
            logError(kArea, std::string("cannot lock the socket path: ") + std::strerror(errno));
        releaseLock();
        return false;
    }
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link at the path counts as something
    // other than a socket and is left alone, even if it points to one.
    if (fs::is_socket(fs::symlink_status(path, ec))) {
        fs::remove(path, ec);
    } else if (fs::exists(fs::symlink_status(path, ec))) {
        logError(kArea, "not a socket, left alone: " + path.string());
        releaseLock();
        return false;
    }
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    bool bound = listenFd_ >= 0 && wakeFd_ >= 0 &&
                 ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    // The mode is narrowed before ::listen, so no connection can be made while the file still has
    // its default permissions. The socket file is unlinked on failure only if bind created it.
    if (!bound || ::chmod(path.c_str(), 0600) != 0 || ::listen(listenFd_, 8) != 0) {
        logError(kArea, std::string("cannot listen: ") + std::strerror(errno));
        if (bound) ::unlink(path.c_str());
        closeDescriptors();
        return false;
    }
    // Started last, since the thread reads options_ and both descriptors without a lock.
    listener_ = std::thread([this] { listenLoop(); });
    return true;
}

void LocalMessageChannel::close() {
    if (!isListening()) return;
    // An eventfd takes writes of eight bytes. Nobody reads the value back, so wakeFd_ stays
    // readable: it first aborts a read in progress in serve(), then ends listenLoop().
    std::uint64_t one = 1;
    ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
    (void)ignored;
    // The thread must be finished before the descriptors it polls are closed. Joining also makes
    // isListening() false, so a second close() does nothing and listen() may be called again.
    listener_.join();
    ::unlink(options_.socketPath.c_str());  // still ours: we hold the lock
    closeDescriptors();
}

// The lock goes last, once the socket is closed, so that another instance cannot claim the path
// while this one still holds it. Descriptors at -1 are skipped, which lets listen() call this
// after a partial setup.
void LocalMessageChannel::closeDescriptors() {
    for (int* fd : {&listenFd_, &wakeFd_})
        if (*fd >= 0) ::close(std::exchange(*fd, -1));
    releaseLock();
}

// Closing the descriptor drops the flock with it, as nothing here duplicates it.
void LocalMessageChannel::releaseLock() {
    if (lockFd_ >= 0) ::close(std::exchange(lockFd_, -1));
}

void LocalMessageChannel::setHandler(const std::string& kind, Handler handler) {
    std::lock_guard lock(handlersMutex_);
    if (handler)
        handlers_[kind] = std::move(handler);
    else
        handlers_.erase(kind);
}

bool LocalMessageChannel::hasHandler(const std::string& kind) {
    std::lock_guard lock(handlersMutex_);
    return handlers_.count(kind) != 0;
}

// Connections are served one after another on this thread, so a slow peer delays the next one by
// up to readTimeout while its message is read.
void LocalMessageChannel::listenLoop() {
    for (;;) {
        pollfd entries[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR) continue;
            logError(kArea, "listener stopped: poll failed");
            return;
        }
        // Looked at before the listening socket, so a waiting connection does not postpone the
        // shutdown.
        if (entries[1].revents) return;
        if (!(entries[0].revents & POLLIN)) continue;
        int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        serve(connection);
        ::close(connection);
    }
}

void LocalMessageChannel::serve(int connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel supplies the peer's credentials, so the check does not depend on anything the
    // peer sends. A refused peer gets no answer line, just a closed connection.
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != *options_.allowedUser) {
        logWarning(kArea, "refused a connection from another user");
        return;
    }
    bool tooLong = false;
    // wakeFd_ is passed as the abort descriptor so that close() need not wait for the read
    // timeout.
    auto message =
        readLine(connection, options_.maxMessageBytes, secondsNow() + options_.readTimeout, wakeFd_, &tooLong);
    std::string answer;
    if (tooLong) {
        logWarning(kArea, "rejected a message over the size limit");
        answer = "error too large";
    } else if (!message) {
        logWarning(kArea, "dropped a connection that sent no message in time");
        return;
    } else if (message->empty()) {
        return;  // a peer that only checked whether an instance runs
    } else {
        answer = accept(*message);
    }
    sendAll(connection, answer + "\n");
}

// Checks one message and hands it to the main thread; returns the answer line.
std::string LocalMessageChannel::accept(const std::string& message) {
    // Runs on the listener thread, so it only tests that a handler exists and leaves the call to
    // the main thread. "ok" means the message was queued, not that the handler has run.
    auto value = json::parse(message);
    if (!value || !value->isDictionary() || !(*value)["kind"].isText()) {
        logWarning(kArea, "rejected a malformed message");
        return "error malformed";
    }
    std::string kind = (*value)["kind"].text();
    if (!hasHandler(kind)) {
        logWarning(kArea, "rejected a message of unknown kind");
        return "error unknown kind";
    }
    // The weak reference lets the channel be destroyed while the message waits in the run loop;
    // the message is then dropped.
    RunLoop::main().post([weak = weakFromThis<LocalMessageChannel>(), kind, body = (*value)["body"]] {
        auto self = weak.lock();
        if (!self) return;
        // The handler is looked up again because it may have been replaced or removed since the
        // check. It is copied out and called after the lock is released, so it can call
        // setHandler() itself without deadlock.
        Handler handler;
        {
            std::lock_guard lock(self->handlersMutex_);
            if (auto it = self->handlers_.find(kind); it != self->handlers_.end()) handler = it->second;
        }
        if (handler) handler(body);
    });
    return "ok";
}

LocalMessageChannel::SendResult LocalMessageChannel::send(std::string_view kind, const Value& body) {
    return send(defaultSocketPath(), kind, body);
}

LocalMessageChannel::SendResult LocalMessageChannel::send(const fs::path& socketPath, std::string_view kind,
                                                          const Value& body, double timeoutSeconds) {
    Dictionary message{{"kind", std::string(kind)}, {"body", body}};
    // Tells the two kinds of missing answer apart: without a connection the result is NoInstance,
    // while a connection that closes or times out without an answer counts as Rejected, like an
    // error line.
    bool connected = false;
    auto answer = exchange(socketPath, json::write(Value(std::move(message))) + "\n", timeoutSeconds, &connected);
    if (!connected) return SendResult::NoInstance;
    return answer == "ok" ? SendResult::Delivered : SendResult::Rejected;
}

// Connects and closes without writing; serve() on the other side reads that as an empty message
// and returns without an answer.
bool LocalMessageChannel::isInstanceRunning(const fs::path& socketPath) {
    int fd = connectTo(socketPath);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::optional<std::string> LocalMessageChannel::exchange(const fs::path& socketPath, std::string_view bytes,
                                                         double timeoutSeconds, bool* connected) {
    int fd = connectTo(socketPath);
    if (connected) *connected = fd >= 0;
    if (fd < 0) return std::nullopt;
    // A refused message may be cut short by the app closing; its answer is still read.
    sendAll(fd, bytes);
    ::shutdown(fd, SHUT_WR);
    // The timeout starts after sending and covers just the wait for the answer. An answer over
    // 1024 bytes is treated as none.
    auto answer = readLine(fd, 1024, secondsNow() + timeoutSeconds, -1, nullptr);
    ::close(fd);
    if (answer && answer->empty()) return std::nullopt;
    return answer;
}

}  // namespace platform
