/*
 * Spawns page engines and runs the client's end of each one's life. A request is noted in waiting_
 * and its frame queued on the Channel; the I/O thread sends it, cuts what comes back into messages
 * and posts them to the main run loop, where arrived matches each answer to the oldest request.
 * The two threads share the Channel's locked queue and its eventfd, and the I/O thread holds the
 * process object by a weak handle. Failures on the main thread meet in fail, which ends the engine
 * before it tells the owner. limits_ must be set before launch, which passes the memory limit on
 * the command line.
 */
#include "platform/webpage/PageProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Text.h"
#include "platform/webpage/PageEngineServer.h"

namespace platform {

namespace {

constexpr int kEngineSocket = 3;  // where tavo-page finds its end
constexpr std::size_t kReadChunk = 256 << 10;

// The C library's declarations of these are not usable from C++ in every release in use.
int openPidfd(pid_t pid) { return int(::syscall(SYS_pidfd_open, pid, 0)); }
int signalPidfd(int pidfd, int signal) { return int(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0)); }

// What the engine may see of the client's environment: where fontconfig keeps its caches and
// settings, the sanitizers' options, the log's level. Nothing else (no proxies, no tokens).
constexpr const char* kPassedOn[] = {
    "HOME",         "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "FONTCONFIG_FILE", "FONTCONFIG_PATH",
    "ASAN_OPTIONS", "LSAN_OPTIONS",   "UBSAN_OPTIONS",   "TSAN_OPTIONS",  "TAVO_LOG"};

// `status` is a signal number when `signalled`, else an exit status. The limit is shown in whole
// megabytes: 512 << 20 bytes shifted right by 20 reads as 512 MB.
std::string endedBy(int status, bool signalled, std::size_t memoryBytes) {
    if (signalled) return format("the page engine crashed: signal %d (%s)", status, ::strsignal(status));
    switch (status) {
        case PageEngineServer::kExitOutOfMemory:
            return format("the page engine ran out of its memory (%zu MB)", memoryBytes >> 20);
        case PageEngineServer::kExitUnfenced: return "the page engine could not fence itself in";
        case PageEngineServer::kExitBrokenRequest: return "the page engine could not read a request";
        default: return format("the page engine ended with status %d", status);
    }
}

}  // namespace

// What the I/O thread shares with the process object. The descriptors are the thread's once
// it runs; it closes them as it ends.
struct PageProcess::Channel {
    int socket = -1;  // the web view's end, non-blocking
    int wake = -1;    // an eventfd: the main thread has queued bytes or wants the engine ended
    int pidfd = -1;
    pid_t pid = -1;

    std::mutex mutex;  // guards what follows: the main thread queues, the I/O thread writes
    std::deque<std::vector<std::uint8_t>> outgoing;
    // Bytes of the front frame the socket has already taken; the next send goes on from there.
    std::size_t sentOfFirst = 0;
    // Set once and never cleared; from then on queue drops what it is given.
    bool ending = false;

    // Runs on the main thread and never waits for the socket. The poke comes after the lock is
    // released, so the woken thread does not run straight into it.
    void queue(std::vector<std::uint8_t> frame) {
        {
            std::lock_guard lock(mutex);
            if (ending) return;
            outgoing.push_back(std::move(frame));
        }
        poke();
    }
    // Frames not yet sent are dropped, even one sent in part: the engine is about to be killed,
    // and queue takes no more after this. The kill itself is left to the I/O thread, which the
    // poke wakes.
    void endEngine() {
        {
            std::lock_guard lock(mutex);
            ending = true;
            outgoing.clear();
        }
        poke();
    }
    // Adds one to the eventfd's counter. Several pokes before the thread looks add up to a single
    // wake-up, which is enough, as the thread looks at the whole shared state each time.
    void poke() const {
        const std::uint64_t one = 1;
        (void)!::write(wake, &one, sizeof one);
    }

    // The I/O thread's loop; `owner` hears what came, on the main thread.
    void serve(const std::weak_ptr<PageProcess>& owner);
    bool writeSome();  // false once the socket is gone
};

// Each turn waits on the socket, the eventfd and the pidfd, then handles the wake-up, the reading,
// the writing and the engine's exit, in that order. Once the engine runs, the one way out is
// through its exit, so whatever goes wrong first kills it and then loops until the pidfd reports
// it gone.
void PageProcess::Channel::serve(const std::weak_ptr<PageProcess>& owner) {
    PageFrameReader frames(kMaxPageAnswerBytes);
    std::vector<std::uint8_t> chunk(kReadChunk);
    bool socketOpen = true;
    bool killed = false;
    // Only sends the signal, and once; reaping stays at the foot of the loop.
    auto kill = [&] {
        if (!killed) (void)signalPidfd(pidfd, SIGKILL);
        killed = true;
    };
    // Posts hold the owner weakly, so a message that arrives after the owner has gone is dropped
    // on the main thread.
    auto post = [&owner](PageMessage message) {
        RunLoop::main().post([owner, message = std::move(message)]() mutable {
            if (auto self = owner.lock()) self->arrived(std::move(message));
        });
    };
    for (;;) {
        // POLLOUT is asked for only while something is queued: an idle socket nearly always has
        // room, and poll would return at once, over and over.
        bool wantsToWrite = false;
        {
            std::lock_guard lock(mutex);
            wantsToWrite = !outgoing.empty();
        }
        // poll skips a negative descriptor and leaves its revents at 0. Without that a socket
        // closed at the far end would report POLLHUP on every turn until the engine is reaped.
        pollfd watched[3] = {{socketOpen ? socket : -1, short(POLLIN | (wantsToWrite ? POLLOUT : 0)), 0},
                             {wake, POLLIN, 0},
                             {pidfd, POLLIN, 0}};
        const int ready = ::poll(watched, 3, -1);
        if (ready < 0 && errno == EINTR) continue;
        const bool unwatched = ready < 0;  // it cannot be watched: it goes, and is reaped
        if (unwatched) {
            kill();
            for (auto& one : watched) one.revents = 0;
        }
        // Reading sets the counter back to zero; left unread, it would keep poll from ever
        // waiting. `ending` is looked at after the read, so a poke that comes later raises the
        // eventfd again.
        if (watched[1].revents & POLLIN) {
            std::uint64_t count = 0;
            (void)!::read(wake, &count, sizeof count);
            std::lock_guard lock(mutex);
            if (ending) kill();
        }
        // A pidfd turns readable when its process exits, before it is reaped.
        const bool gone = unwatched || (watched[2].revents & POLLIN);
        // What the engine sent before it went is read to the end before it is reaped.
        if (socketOpen && (watched[0].revents & (POLLIN | POLLHUP | POLLERR) || gone)) {
            // Reads until the socket has nothing left, since after an exit there is no further
            // turn to fetch the rest. A large answer takes many rounds: 64 MB of pixels in 256 KB
            // chunks is at least 256 reads.
            for (;;) {
                const ssize_t got = ::read(socket, chunk.data(), chunk.size());
                if (got < 0 && errno == EINTR) continue;
                if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
                if (got <= 0) {  // it closed its end: it is ending, or of no more use
                    socketOpen = false;
                    kill();
                    break;
                }
                // Messages completed earlier in the same chunk have already been posted, so the
                // owner hears them before the broken one.
                if (!frames.add(chunk.data(), std::size_t(got), post)) {
                    post(PageMessage(PageMessageKind(0)));  // no kind: the owner takes it as broken
                    socketOpen = false;
                    kill();
                    break;
                }
            }
        }
        // socketOpen is tested again because the reading above may just have given the socket up.
        if (socketOpen && (watched[0].revents & POLLOUT) && !writeSome()) {
            socketOpen = false;
            kill();
        }
        if (gone) {
            int status = 0;
            // Does not wait long: the engine has exited, or was sent SIGKILL when poll failed.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            const bool signalled = WIFSIGNALED(status);
            const int code = signalled ? WTERMSIG(status) : WEXITSTATUS(status);
            // Posted after every message read, so the owner gets the engine's last answers before
            // its end. If the owner ended the engine itself, fail ignores this.
            RunLoop::main().post([owner, code, signalled] {
                if (auto self = owner.lock()) self->died(code, signalled);
            });
            break;
        }
    }
    ::close(socket);
    ::close(wake);
    ::close(pidfd);
}

// Sends until the queue is empty or the socket is full; both return true, and a full socket is
// tried again at the next POLLOUT. The lock is held throughout, but the socket is non-blocking, so
// the main thread is not kept waiting on the engine.
bool PageProcess::Channel::writeSome() {
    std::lock_guard lock(mutex);
    while (!outgoing.empty()) {
        const std::vector<std::uint8_t>& frame = outgoing.front();
        // MSG_NOSIGNAL turns a write to a closed socket into an error here instead of a SIGPIPE,
        // which by default would end the client.
        const ssize_t wrote = ::send(socket, frame.data() + sentOfFirst, frame.size() - sentOfFirst, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (wrote <= 0) return false;
        // A send may take part of a frame: if 200,000 of 1,000,000 bytes go, the frame stays at
        // the front and the next send starts at byte 200,000.
        sentOfFirst += std::size_t(wrote);
        if (sentOfFirst == frame.size()) {
            outgoing.pop_front();
            sentOfFirst = 0;
        }
    }
    return true;
}

std::string PageProcess::enginePath() {
    // A variable set but empty counts as not set.
    if (const char* named = std::getenv("TAVO_PAGE_ENGINE"); named && *named) return named;
    return TAVO_PAGE_ENGINE_DEFAULT;
}

// The engine started ahead for the next page, and the program it runs (a test may name another).
struct PageProcess::Spare {
    std::shared_ptr<PageProcess> engine;
    std::string path;
};

// The spare is taken only if it is alive and runs the program enginePath names now. It was
// launched without callbacks, so they are put in here; a start failure still waiting on the run
// loop then reaches the new owner, as fail reads onEnded_ when it runs.
std::shared_ptr<PageProcess> PageProcess::start(Noted noted, Ended ended) {
    auto spare = sharedInstance<Spare>();
    std::shared_ptr<PageProcess> process;
    if (spare->engine && !spare->engine->hasEnded() && spare->path == enginePath()) {
        // The move leaves the spare's place empty, which makes keepSpare below launch the next
        // one.
        process = std::move(spare->engine);
        process->noted_ = std::move(noted);
        process->onEnded_ = std::move(ended);
    } else {
        process = make<PageProcess>(std::move(noted), std::move(ended));
        process->launch();
    }
    keepSpare();
    return process;
}

// Never uses the spare, which was launched with the default limits.
std::shared_ptr<PageProcess> PageProcess::start(Noted noted, Ended ended, Limits limits) {
    auto process = make<PageProcess>(std::move(noted), std::move(ended));
    process->limits_ = limits;
    process->launch();
    return process;
}

// Does nothing while a usable spare waits. One that has ended, or runs another program, is
// replaced, and letting go of it ends it through its destructor.
void PageProcess::keepSpare() {
    auto spare = sharedInstance<Spare>();
    if (spare->engine && !spare->engine->hasEnded() && spare->path == enginePath()) return;
    spare->path = enginePath();
    spare->engine = make<PageProcess>(nullptr, nullptr);
    spare->engine->launch();
}

void PageProcess::dropSpare() { sharedInstance<Spare>()->engine.reset(); }

// Starts nothing: launch hands out weak handles to the object, and start may set limits_ in
// between.
PageProcess::PageProcess(Noted noted, Ended ended) : noted_(std::move(noted)), onEnded_(std::move(ended)) {}

// The owner is not called back. The detached I/O thread keeps its own share of the Channel and
// still kills and reaps the engine after this object is gone.
PageProcess::~PageProcess() { end(); }

void PageProcess::launch() {
    // Posted rather than called, so the caller of start has its pointer before it hears of the
    // failure.
    auto cannotStart = [this](const std::string& why) {
        RunLoop::main().post([weak = weakFromThis<PageProcess>(), why] {
            if (auto self = weak.lock()) self->fail("the page engine could not start: " + why);
        });
    };
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return cannotStart(std::strerror(errno));
    // dup2 onto itself would keep close-on-exec: the engine's end must not already be 3.
    if (ends[1] == kEngineSocket) {
        // Gives the lowest free descriptor from 4 up, so the dup2 in the child is a real copy and
        // clears close-on-exec on descriptor 3.
        const int moved = ::fcntl(ends[1], F_DUPFD_CLOEXEC, kEngineSocket + 1);
        ::close(ends[1]);
        ends[1] = moved;
    }

    const std::string path = enginePath();
    const std::string parent = std::to_string(::getpid()), memory = std::to_string(limits_.memoryBytes);
    std::vector<char*> argv{const_cast<char*>(path.c_str()),   const_cast<char*>("--parent"),
                            const_cast<char*>(parent.c_str()), const_cast<char*>("--memory"),
                            const_cast<char*>(memory.c_str()), nullptr};
    std::vector<std::string> environment;
    for (const char* name : kPassedOn)
        if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    // A second pass, once `environment` has stopped growing: a push_back may move the strings and
    // leave earlier pointers dangling.
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    // The order counts: the engine's end is copied to 3 before 0 and 1 are opened over, in case it
    // sits on one of them, and everything from 4 up is closed last, once the copy is made.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, ends[1], kEngineSocket);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, kEngineSocket + 1);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    // Blocked and ignored signals pass through an exec, so the engine is started with none blocked
    // and all at their defaults, whatever the client has set.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // posix_spawn returns its error instead of setting errno. The client's copy of the engine's
    // end is closed either way; kept open, it would hide the end of the stream when the engine
    // closes its own.
    const int spawned = ::posix_spawn(&pid_, path.c_str(), &actions, &attributes, argv.data(), envp.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0) {
        ::close(ends[0]);
        // After a failed spawn the value is unspecified; -1 makes engineSeconds return 0.
        pid_ = -1;
        return cannotStart(path + ": " + std::strerror(spawned));
    }

    channel_ = std::make_shared<Channel>();
    channel_->socket = ends[0];
    channel_->pid = pid_;
    channel_->pidfd = openPidfd(pid_);
    channel_->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    // No I/O thread exists yet to do it, so the engine is killed and reaped and the descriptors
    // closed right here.
    if (channel_->pidfd < 0 || channel_->wake < 0) {
        const std::string why = std::strerror(errno);
        ::kill(pid_, SIGKILL);  // not reaped yet: the number is still its own
        ::waitpid(pid_, nullptr, 0);
        ::close(channel_->socket);
        if (channel_->pidfd >= 0) ::close(channel_->pidfd);
        if (channel_->wake >= 0) ::close(channel_->wake);
        channel_.reset();
        return cannotStart(why);
    }
    // Started once the Channel is filled in. Detached, so that letting a PageProcess go never
    // waits for its engine to die.
    std::thread([channel = channel_, owner = weakFromThis<PageProcess>()] { channel->serve(owner); }).detach();
    armDeadline();
}

// The kind of the request decides the kind of answer awaited. A kind with no answer, such as
// Picture, is dropped here and belongs in send.
void PageProcess::request(PageMessage message, double seconds, std::string describe, Answer answer) {
    if (ended_) return;
    PageMessageKind awaited = PageMessageKind::Ready;
    switch (message.kind()) {
        case PageMessageKind::Load: awaited = PageMessageKind::Loaded; break;
        case PageMessageKind::Layout: awaited = PageMessageKind::LaidOut; break;
        case PageMessageKind::Draw: awaited = PageMessageKind::Drawn; break;
        case PageMessageKind::LinkAt: awaited = PageMessageKind::Link; break;
        default: return;
    }
    waiting_.push_back(Waiting{awaited, seconds, std::move(describe), std::move(answer)});
    ++busyInAll_;
    if (channel_) channel_->queue(std::move(message).takeFrame());
    // Only a request that finds none before it arms the deadline; a later one must not give the
    // head's work fresh time, and gets its own when arrived brings it to the front.
    if (waiting_.size() == 1) armDeadline();
}

void PageProcess::send(PageMessage message) {
    if (!ended_ && channel_) channel_->queue(std::move(message).takeFrame());
}

// ended_ is set first, so that armDeadline, called through stopWaiting, cancels the timer and sets
// no new one.
void PageProcess::end() {
    if (ended_) return;
    ended_ = true;
    stopWaiting();
    if (channel_) channel_->endEngine();
}

// The waiting callbacks are dropped without being called. Both static counts are put right here,
// the working one through armDeadline.
void PageProcess::stopWaiting() {
    busyInAll_ -= int(waiting_.size());
    waiting_.clear();
    armDeadline();
}

// The first failure wins: end sets ended_, so a later one, such as the exit that follows the kill,
// returns at once.
void PageProcess::fail(const std::string& why) {
    if (ended_) return;
    end();
    // The owner may let this object go from its callback.
    auto ended = onEnded_;
    if (ended) ended(why);
}

void PageProcess::arrived(PageMessage message) {
    if (ended_) return;
    const PageMessageKind kind = message.kind();
    // Must come first and once. Before it, any other kind falls through to the check for an
    // awaited answer, which needs ready_, and ends the engine.
    if (kind == PageMessageKind::Ready) {
        if (ready_) return fail("the page engine sent a broken message");
        ready_ = true;
        armDeadline();
        return;
    }
    if (kind == PageMessageKind::PictureNamed && ready_) {
        // The engine names each address once, and a page holds some thousands of elements at
        // most: an engine that names more is flooding the main thread.
        if (++notes_ > kMostNotes) return fail("the page engine sent a broken message");
        if (noted_) noted_(message);
        return;
    }
    // Answers carry no number, so the kind is checked against the oldest request alone. Refused is
    // accepted only where Loaded is awaited: a Draw answered by Refused ends the engine.
    const bool awaited = ready_ && !waiting_.empty() &&
                         (kind == waiting_.front().answer ||
                          (kind == PageMessageKind::Refused && waiting_.front().answer == PageMessageKind::Loaded));
    if (!awaited) return fail("the page engine sent a broken message");
    // The request is taken off and the next one's deadline armed before the callback runs, since
    // the callback may send a new request or end this engine.
    Answer done = std::move(waiting_.front().done);
    waiting_.pop_front();
    --busyInAll_;
    armDeadline();
    if (done) done(std::move(message));
}

void PageProcess::died(int status, bool signalled) { fail(endedBy(status, signalled, limits_.memoryBytes)); }

// Returns 0 when there is no process or its clock cannot be read. Otherwise seconds and
// nanoseconds are joined: 1 s and 500,000,000 ns give 1.5.
double PageProcess::engineSeconds() const {
    clockid_t clock;
    timespec used{};
    if (pid_ <= 0 || ::clock_getcpuclockid(pid_, &clock) != 0 || ::clock_gettime(clock, &used) != 0) return 0;
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

// Called whenever the work in hand may have changed: it drops the old timer, recounts and starts
// afresh. An engine that is ready with nothing to answer gets no timer, so deadlinePassed can rely
// on a head being there.
void PageProcess::armDeadline() {
    if (deadline_) deadline_->invalidate();
    deadline_.reset();
    const bool working = !ended_ && ready_ && !waiting_.empty();
    // Adds 1 when this engine begins to work, takes 1 away when it stops and changes nothing
    // otherwise, so repeated calls do not count it twice.
    workingInAll_ += int(working) - int(working_);
    working_ = working;
    if (ended_ || (ready_ && waiting_.empty())) return;
    // The work in hand is new: its time counts from now.
    headStartedAtSeconds_ = lastSeenSeconds_ = engineSeconds();
    lastProgressAt_ = std::chrono::steady_clock::now();
    watchHead(ready_ ? waiting_.front().seconds : kStartSeconds);
}

void PageProcess::watchHead(double seconds) {
    deadline_ = RunLoop::main().after(seconds, [weak = weakFromThis<PageProcess>()] {
        if (auto self = weak.lock()) self->deadlinePassed();
    });
}

void PageProcess::deadlinePassed() {
    if (ended_) return;
    const double budget = ready_ ? waiting_.front().seconds : kStartSeconds;
    const std::string work = ready_ ? waiting_.front().describe : std::string("its start");
    const double seconds = engineSeconds();
    const double spent = seconds - headStartedAtSeconds_;
    if (spent >= budget)
        return fail(format("the page engine passed its deadline: %s took over %g s", work.c_str(), budget));
    // An engine that spends any time at all is working, however slowly a busy machine lets it.
    const auto now = std::chrono::steady_clock::now();
    // Real time is measured on steady_clock, not the run loop's clock, so moving the loop's clock
    // ahead does not make an engine look stuck.
    if (seconds > lastSeenSeconds_) lastProgressAt_ = now;
    lastSeenSeconds_ = seconds;
    if (std::chrono::duration<double>(now - lastProgressAt_).count() >= limits_.stuckSeconds)
        return fail(format("the page engine is stuck: %s spent no time in %g s", work.c_str(), limits_.stuckSeconds));
    // A machine too busy to give the engine its time gets it later.
    watchHead(std::max(budget - spent, kRecheckSeconds));
}

}  // namespace platform
