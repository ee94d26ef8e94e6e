#pragma once
// A page engine process (tavo-page) and the web view's end of its socket.
//
// `start` spawns the engine at once: its end of a socket pair as descriptor 3, nothing else
// open, no environment but the few variables fonts and sanitizers read. It dies with the
// client, even one killed with SIGKILL (PageEngineSandbox), and is killed when its owner
// ends it or lets it go. Requests go out in order and are answered in order; one that is not
// the answer awaited ends the engine as broken.
//
// Each request has a deadline: its budget of the engine's processor time, counted from when
// the engine takes it up (the answer before it came). The run loop's clock says when to look
// (so a test's manual clock decides when); what is looked at is the time the engine spent:
// a page that keeps it working is ended once it has had its budget, while a machine too busy
// to give a sound page its time gives it more, and a clock stepped ahead of the engine (a
// scripted run) ends nothing. An engine owing an answer that spends no time at all for
// kStuckSeconds of real time is ended as stuck. The start has such a deadline too (the
// engine says when it is ready).
//
// One thread per process moves the bytes: it writes the requests, reads and cuts the
// answers, and watches the process through a pidfd (so no signal meant for it reaches a
// process that took its number later), posting what came to the main run loop, in order; it
// reaps the process and ends with it.
//
// The owner hears each answer (its request's callback), each note the engine sends unasked
// (`noted`: the pictures the page names) and, once, the end of an engine it did not end
// itself (`ended`, with why for the log: a crash and its signal, a deadline passed, its memory
// run out, a broken message). After an end nothing more is heard, and requests are dropped.
// Main thread, but the I/O thread.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/webpage/PageMessage.h"

namespace platform {

class Timer;

class PageProcess final : public Object {
    TAVO_OBJECT(PageProcess, Object)
public:
    // Budgets in seconds of the engine's processor time. A page is built and first laid out within a
    // second (the page scan and the layout cost keep what they let through at half that on a
    // busy machine); a later layout (a picture came, the view turned) takes as long; a piece
    // of a screen is drawn, and a link found, within half a second. Starting (a process, its
    // fonts, a page of its own) takes some 50 ms of it.
    static constexpr double kStartSeconds = 10;
    static constexpr double kFirstLayoutSeconds = 1;
    static constexpr double kLayoutSeconds = 1;
    static constexpr double kDrawSeconds = 0.5;
    static constexpr double kLinkSeconds = 0.5;
    // An engine owing an answer that has spent no time at all in this much real time is
    // waiting on something that will not come.
    static constexpr double kStuckSeconds = 30;
    // How soon a deadline not passed for want of the engine's time is looked at again.
    static constexpr double kRecheckSeconds = 0.05;
    // The pictures one page may name (each once): past the elements a page may have.
    static constexpr int kMostNotes = 20'000;
    // What the engine may hold past what its start took: a page at the limits of the page
    // scan holds some 100 MB, its pictures 64 MB more.
    static constexpr std::size_t kMemoryBytes = 512 << 20;

    using Answer = std::function<void(PageMessage answer)>;
    using Noted = std::function<void(const PageMessage& note)>;
    using Ended = std::function<void(const std::string& why)>;

    // A start that fails is heard as an end, on a later turn. An engine of the default budget
    // is the spare, when one is ready (see `keepSpare`), and a new spare starts behind it.
    static std::shared_ptr<PageProcess> start(Noted noted, Ended ended);
    // What an engine is held to; the defaults but in the tests of the limits themselves.
    struct Limits {
        std::size_t memoryBytes;
        double stuckSeconds;
    };
    static std::shared_ptr<PageProcess> start(Noted noted, Ended ended, Limits limits);
    // Starting an engine takes a process and its fonts (some 50 ms, more on a busy machine):
    // while web views are about, one engine waits started for their next page. A web view
    // asks for it when it is made, and drops it when the last one goes.
    static void keepSpare();
    static void dropSpare();
    // Where tavo-page is: $TAVO_PAGE_ENGINE, else the one built beside the client.
    static std::string enginePath();

    PageProcess(Noted noted, Ended ended);  // use start()
    ~PageProcess() override;
    PageProcess(const PageProcess&) = delete;  // its thread and timers find it by a weak handle
    PageProcess& operator=(const PageProcess&) = delete;

    // `message` is answered within `seconds` of the engine taking it up; `describe` names
    // the work for the log ("the first layout").
    void request(PageMessage message, double seconds, std::string describe, Answer answer);
    // A message with no answer (a picture).
    void send(PageMessage message);
    // Kills the engine; nothing more is heard of it.
    void end();

    bool hasEnded() const { return ended_; }
    // Over every engine (a scripted run's quiet check waits for them as for any transfer).
    static int busyCount() { return busyInAll_; }
    // Requests an engine is working on now, over every engine: those at the head of engines
    // that are ready, whose deadlines run (a test moves the clock past one only then).
    static int workingCount() { return workingInAll_; }
    pid_t pid() const { return pid_; }

private:
    struct Channel;
    struct Spare;
    struct Waiting {
        PageMessageKind answer;
        double seconds;
        std::string describe;
        Answer done;
    };

    void launch();
    void arrived(PageMessage message);
    void died(int status, bool signalled);
    void fail(const std::string& why);
    void stopWaiting();
    // The deadline of the request the engine has in hand (or of its start).
    void armDeadline();
    void watchHead(double seconds);
    void deadlinePassed();
    // The processor time the engine has spent since it started.
    double engineSeconds() const;

    Noted noted_;
    Ended onEnded_;
    Limits limits_{kMemoryBytes, kStuckSeconds};
    std::shared_ptr<Channel> channel_;  // shared with the I/O thread
    pid_t pid_ = -1;
    bool ready_ = false;  // the engine said it is ready
    int notes_ = 0;       // pictures it named
    bool ended_ = false;
    std::deque<Waiting> waiting_;  // requests sent, not answered, oldest first
    std::shared_ptr<Timer> deadline_;
    double headStartedAtSeconds_ = 0;                       // the engine's time when it took up the work in hand
    double lastSeenSeconds_ = 0;                            // the engine's time at the last look
    std::chrono::steady_clock::time_point lastProgressAt_;  // real time it last spent any
    bool working_ = false;                                  // counted in workingInAll_
    inline static int busyInAll_ = 0;                       // requests waiting, over every process
    inline static int workingInAll_ = 0;                    // requests at the head of a ready engine
};

}  // namespace platform
