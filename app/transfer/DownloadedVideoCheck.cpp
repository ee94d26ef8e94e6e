#include "app/transfer/DownloadedVideoCheck.h"

#include <utility>

#include "app/records/DownloadItem.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MovieThumbnail.h"

namespace tavo {

void DownloadedVideoCheck::start(const Row& row, Answer answer) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!row) return;
    const std::uint64_t check = ++latest_;
    row_ = row;
    answer_ = std::move(answer);
    auto path = DownloadItem::finishedPathForId(row->text("flvid"));
    queue().async([weak = weakFromThis<DownloadedVideoCheck>(), check, path] {
        platform::Result<void> video =
            path ? isVideo(*path) : platform::Result<void>(platform::Error{"downloads", 1, "no file name"});
        platform::RunLoop::main().post([weak, check, video] {
            if (auto self = weak.lock()) self->answered(check, video);
        });
    });
}

platform::DispatchQueue& DownloadedVideoCheck::queue() {
    // Never destroyed: a check may still run at exit, which stops the queues first.
    static auto* checks = new platform::DispatchQueue("downloads.video-check", 1);
    return *checks;
}

void DownloadedVideoCheck::answered(std::uint64_t check, const platform::Result<void>& video) {
    if (check != latest_) return;
    auto row = std::exchange(row_, nullptr);
    auto answer = std::exchange(answer_, nullptr);
    if (answer) answer(row, video);
}

platform::Result<void> DownloadedVideoCheck::isVideo(const std::string& path) {
    // The player shows a video from its first picture on: a file without one never plays.
    auto picture = platform::MovieThumbnail::firstFrame(path);
    if (!picture) return picture.error();
    return {};
}

}  // namespace tavo
