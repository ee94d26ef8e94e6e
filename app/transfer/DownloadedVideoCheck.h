#pragma once
// Whether a row's finished file is a video: the media layer must open it and decode its
// first picture, as the player will. A server can send bytes of the right length that are
// no movie, and a file can be damaged on disk after its transfer, so a whole transfer alone
// does not make a row finished.
//
// Reading and decoding the file is a worker's job, never the main thread's: one check at a
// time, on a queue of their own. The answer comes back on the main thread, for the latest
// check only: a check started since drops an earlier one's answer. A process that ends (or is killed) before the answer leaves the row
// as it was, downloading with its file in place, and the next launch checks it again.
// Main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/store/StoreObject.h"

namespace tavo {

class DownloadedVideoCheck : public platform::Object {
    TAVO_OBJECT(DownloadedVideoCheck, platform::Object)
public:
    using Row = std::shared_ptr<platform::StoreObject>;
    // The row and, when its file is no video, why.
    using Answer = std::function<void(const Row& row, const platform::Result<void>& video)>;

    // Checks the row's file in the finished folder; `answer` runs on the main thread unless
    // another check starts first.
    void start(const Row& row, Answer answer);
    // Whether the row's file is under check: nothing else may write it meanwhile.
    bool isChecking(const Row& row) const { return row && row == row_; }

    // Blocks while it reads: what the worker runs.
    static platform::Result<void> isVideo(const std::string& path);
    // The worker's queue; tests wait on it for the answers to be posted.
    static platform::DispatchQueue& queue();

private:
    void answered(std::uint64_t check, const platform::Result<void>& video);

    Row row_;                   // the row whose file is under check; main thread
    Answer answer_;             // for that check; main thread
    std::uint64_t latest_ = 0;  // the check whose answer is awaited; main thread
};

}  // namespace tavo
