#pragma once
// Runs a list of independent jobs on a few threads and waits for all of them (first-start
// generation of pictures and media).

#include <functional>
#include <vector>

namespace server {

class ParallelJobs {
public:
    using Job = std::function<void()>;
    // threads 0: one per hardware thread.
    static void run(const std::vector<Job>& jobs, unsigned threads = 0);
};

}  // namespace server
