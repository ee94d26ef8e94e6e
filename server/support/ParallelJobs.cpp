/*
 * Threads draw job indexes from one atomic counter, so each job runs once and a slow one does not
 * hold up the rest.
 */
#include "server/support/ParallelJobs.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace server {

void ParallelJobs::run(const std::vector<Job>& jobs, unsigned threads, const Progress& progress) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // No more threads than jobs; an empty list starts none, and the worker call below returns at
    // once.
    threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size()));
    std::atomic<std::size_t> next{0};
    std::mutex reporting;
    std::size_t finished = 0;  // guarded by `reporting`
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            jobs[i]();
            if (!progress) continue;
            std::lock_guard lock(reporting);
            progress(++finished, jobs.size());
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is a worker too.
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(worker);
    worker();
    for (std::thread& thread : pool) thread.join();
}

}  // namespace server
