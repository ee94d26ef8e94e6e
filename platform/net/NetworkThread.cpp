/*
 * Runs HTTP transfers from one loop on its own thread. Callers append add and cancel commands
 * under the mutex and wake the loop; a round takes the whole list, lets libcurl move data, settles
 * the transfers that finished or stalled, then sleeps in poll. A transfer sits in active_ under
 * its easy handle from its first attempt until it is dropped, and a further attempt reuses that
 * handle.
 */
#include "platform/net/NetworkThread.h"

#include <curl/curl.h>

#include "platform/net/Transfer.h"

namespace platform {
namespace {

// How long the thread sleeps when nothing happens on its sockets: short enough to notice
// an idle transfer's time-out promptly, long enough to cost nothing.
constexpr int kPollMillisecondsBusy = 50;
constexpr int kPollMillisecondsIdle = 1000;

}  // namespace

NetworkThread& NetworkThread::shared() {
    static NetworkThread instance;
    return instance;
}

NetworkThread::NetworkThread() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    // Started last, because run() uses multi_ from its first round.
    thread_ = std::thread([this] { run(); });
}

NetworkThread::~NetworkThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    // active_ belongs to the loop, so it is touched here after the join; the handles leave multi_
    // before their transfers are released and before multi_ is cleaned up.
    thread_.join();
    for (auto& [easy, transfer] : active_) curl_multi_remove_handle(multi_, easy);
    active_.clear();
    curl_multi_cleanup(multi_);
}

void NetworkThread::add(std::shared_ptr<Transfer> transfer) {
    {
        std::lock_guard lock(mutex_);
        commands_.push_back({std::move(transfer), false});
    }
    curl_multi_wakeup(multi_);
}

void NetworkThread::cancel(const std::shared_ptr<Transfer>& transfer) {
    {
        std::lock_guard lock(mutex_);
        commands_.push_back({transfer, true});
    }
    curl_multi_wakeup(multi_);
}

bool NetworkThread::idle() const {
    std::lock_guard lock(mutex_);
    return commands_.empty() && activeCount_ == 0;
}

void NetworkThread::run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        applyCommands();
        int running = 0;
        curl_multi_perform(multi_, &running);
        collectFinished();
        expireIdle();
        activeCount_ = active_.size();
        curl_multi_poll(multi_, nullptr, 0, active_.empty() ? kPollMillisecondsIdle : kPollMillisecondsBusy, nullptr);
    }
}

void NetworkThread::applyCommands() {
    std::vector<Command> commands;
    {
        std::lock_guard lock(mutex_);
        activeCount_ = active_.size() + commands_.size();
        commands.swap(commands_);
    }
    // List order matters: an add and its cancel in one batch start the transfer and drop it again.
    // A cancel that comes after the end finds no entry and does nothing.
    for (auto& command : commands) {
        CURL* easy = command.transfer->handle();
        if (command.cancel) {
            if (active_.count(easy)) drop(easy);
            continue;
        }
        command.transfer->startAttempt(Transfer::now());
        active_[easy] = std::move(command.transfer);
        curl_multi_add_handle(multi_, easy);
    }
}

void NetworkThread::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Handle and result are copied out first, since the message does not outlive
        // curl_multi_remove_handle().
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result;
        auto found = active_.find(easy);
        if (found == active_.end()) continue;
        curl_multi_remove_handle(multi_, easy);
        restartOrDrop(easy, found->second->attemptEnded(code) == Transfer::Next::Again);
    }
}

void NetworkThread::expireIdle() {
    double now = Transfer::now();
    // Gathered first, because restartOrDrop() may erase from active_ and so invalidate the
    // iterator walking it.
    std::vector<CURL*> expired;
    for (auto& [easy, transfer] : active_)
        if (transfer->idleTooLong(now)) expired.push_back(easy);
    for (CURL* easy : expired) {
        curl_multi_remove_handle(multi_, easy);
        restartOrDrop(easy, active_[easy]->timedOut() == Transfer::Next::Again);
    }
}

// The handle must already be out of multi_, as both callers see to, because another attempt adds
// it again.
void NetworkThread::restartOrDrop(CURL* easy, bool again) {
    if (!again) {
        active_.erase(easy);
        return;
    }
    active_[easy]->startAttempt(Transfer::now());
    curl_multi_add_handle(multi_, easy);
}

void NetworkThread::drop(CURL* easy) {
    curl_multi_remove_handle(multi_, easy);
    active_.erase(easy);
}

}  // namespace platform
