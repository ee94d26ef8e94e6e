#pragma once
// The one network thread of the process. It runs libcurl's multi interface for every
// request and every queue, so connections to a host are reused across all of them.
//
// Any thread may add or cancel a transfer; the commands wait in a locked list and wake
// the thread. Everything else (the multi handle, the easy handles, the transfers and
// their sinks) belongs to the network thread alone. A cancelled transfer ends without a
// result. The thread lives as long as the process and is started on first use.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// libcurl's handles as its header declares them to callers; only the thread's own source
// includes libcurl, so whoever waits for the thread does not compile it.
typedef void CURL;
typedef void CURLM;

namespace platform {

class Transfer;

class NetworkThread {
public:
    static NetworkThread& shared();

    NetworkThread();
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;  // the thread runs on `this`
    NetworkThread& operator=(const NetworkThread&) = delete;

    void add(std::shared_ptr<Transfer> transfer);
    void cancel(const std::shared_ptr<Transfer>& transfer);
    // No transfer is running or waiting to start. Any thread; a scripted run asks it to let
    // what is on its way arrive before it looks.
    bool idle() const;

private:
    struct Command {
        std::shared_ptr<Transfer> transfer;
        bool cancel = false;
    };

    void run();
    void applyCommands();
    void collectFinished();
    void expireIdle();
    void restartOrDrop(CURL* easy, bool again);  // again: the transfer asked for another attempt
    void drop(CURL* easy);

    CURLM* multi_ = nullptr;
    mutable std::mutex mutex_;  // guards commands_ and stopping_: any thread writes, the network thread reads
    std::vector<Command> commands_;
    bool stopping_ = false;
    std::map<CURL*, std::shared_ptr<Transfer>> active_;  // network thread
    // Transfers running or being started, published by the network thread for idle();
    // raised before the commands leave the list, so no moment reads as idle in between.
    std::atomic<std::size_t> activeCount_{0};
    std::thread thread_;
};

}  // namespace platform
