#pragma once
// Runs a list of independent jobs on a few threads and waits for all of them (first-start
// generation of pictures and media).

#include <cstddef>
#include <functional>
#include <vector>

namespace server {

class ParallelJobs {
public:
    using Job = std::function<void()>;
    // How many jobs have finished of how many; called after each, one call at a time.
    using Progress = std::function<void(std::size_t finished, std::size_t total)>;
    // threads 0: one per hardware thread.
    static void run(const std::vector<Job>& jobs, unsigned threads = 0, const Progress& progress = {});
};

}  // namespace server
