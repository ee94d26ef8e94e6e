// A client process that uploads one recording through the whole queue and ends when its
// record is gone (finished and deleted): the crash-safety tests kill it with SIGKILL part
// way and start it again.
//
//   upload_child HOME SERVER FTP USER_HEX USER_ID RECORDING [FTP_USER]
//
// FTP_USER: the FTP login, when the server's is not the configured one (vsftpd's anonymous).
// The first run makes the record for RECORDING (a file in HOME's recordings folder) and
// queues it; a later run finds it and the launch steps resume it. SIGUSR1 takes the network
// away, which pauses the upload; the child then stays until it is killed. Exit status:
// 0 finished, 2 the record ended failed or paused, 3 time ran out, 4 no store.

#include <csignal>

#include <cstdio>
#include <string>

#include "app/services/StorageTools.h"
#include "app/transfer/upload/UploadCoreDataStorage.h"
#include "app/transfer/upload/UploadManager.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"

namespace {
volatile std::sig_atomic_t networkLost = 0;
}  // namespace

int main(int argc, char** argv) {
    if (argc != 7 && argc != 8) {
        std::fprintf(stderr, "usage: %s HOME SERVER FTP USER_HEX USER_ID RECORDING [FTP_USER]\n", argv[0]);
        return 64;
    }
    std::signal(SIGUSR1, [](int) { networkLost = 1; });
    using namespace tavo;
    platform::paths::setHome(argv[1]);
    platform::Config::shared().set("server", std::string(argv[2]));
    platform::Config::shared().set("upload.conversionFtp", std::string(argv[3]));
    if (argc == 8) platform::Config::shared().set("upload.ftpUser", std::string(argv[7]));
    platform::Reachability::setForcedStatus(2);
    StorageTools::saveValueWithKey("user_hex", std::string(argv[4]));
    StorageTools::saveValueWithKey("userid", std::string(argv[5]));
    const std::string recording = argv[6];

    auto store = UploadCoreDataStorage::sharedUploadStorage();
    if (!store->managedObjectContext()) return 4;
    auto queue = UploadManager::sharedUploadManager();
    queue->initializer();
    if (store->findAllUnfinishedUploadVideos().empty()) {
        auto made = VQUploadVideo::uploadVideoWithLocalPath(recording, store->managedObjectContext());
        if (!made) return 4;
        queue->addToUploadQueueWithVideo(made);
    } else {
        queue->resumeAllUploadVideo();
    }

    auto statusOfRecord = [&]() -> int {
        auto records = store->findAllUnfinishedUploadVideos();
        return records.empty() ? -1 : records.front()->status();
    };
    bool paused = false;
    auto ended = [&] {
        if (networkLost && !paused) {
            paused = true;
            platform::Reachability::setForcedStatus(0);
            platform::NotificationCenter::defaultCenter().post(platform::kReachabilityChangedNotification);
        }
        if (paused) return false;  // waits for the kill
        const int status = statusOfRecord();
        return status == -1 || status == VQUploadVideo::kFailed || status == VQUploadVideo::kPausedByUser ||
               status == VQUploadVideo::kPausedByNetwork;
    };
    platform::RunLoop::main().runUntil(ended, 120);
    const int status = statusOfRecord();
    return status == -1 ? 0 : ended() ? 2 : 3;
}
