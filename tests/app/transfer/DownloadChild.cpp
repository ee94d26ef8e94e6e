// A client process that downloads one video through the whole queue and ends when its row
// is finished: the crash-safety tests kill it with SIGKILL part way and start it again.
//
//   transfer_download_child HOME SERVER FLVID [kill-after-move|kill-in-check]
//
// The first run adds the video; a later run finds its row and the launch's scheduler run
// resumes it. Exit status: 0 finished, 2 the row ended paused, 3 time ran out, 4 no store.
// With kill-after-move it is killed with SIGKILL right after the finished file was moved
// into place, before anything else of the finish; with kill-in-check, right after the check
// of that file opened it, before the check could answer.

#include <fcntl.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/shell/VQAppDelegate.h"
#include "app/transfer/DataManager.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "tests/support/KillAtCall.h"

using tavo::testing::KillAtCall;

namespace {

enum class Watched { Nothing, MoveIntoPlace, CheckOpen };
Watched watched = Watched::Nothing;

bool inFinishedFolder(const char* path) { return path && std::strstr(path, "/DownloadFinished/"); }

}  // namespace

// The move of a download into the finished folder.
extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = KillAtCall::real<int (*)(const char*, const char*)>("rename");
    if (watched != Watched::MoveIntoPlace || !inFinishedFolder(to)) return real(from, to);
    return KillAtCall::pass([&] { return real(from, to); });
}

// The media layer's open of a finished file (FFmpeg opens files with open64).
extern "C" int open64(const char* path, int flags, ...) {
    static const auto real = KillAtCall::real<int (*)(const char*, int, ...)>("open64");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, unsigned));
        va_end(arguments);
    }
    if (watched != Watched::CheckOpen || !inFinishedFolder(path)) return real(path, flags, mode);
    return KillAtCall::pass([&] { return real(path, flags, mode); });
}

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[4], "kill-after-move") == 0) watched = Watched::MoveIntoPlace;
    if (argc == 5 && std::strcmp(argv[4], "kill-in-check") == 0) watched = Watched::CheckOpen;
    if (argc != 4 && watched == Watched::Nothing) {
        std::fprintf(stderr, "usage: %s HOME SERVER FLVID [kill-after-move|kill-in-check]\n", argv[0]);
        return 64;
    }
    if (watched != Watched::Nothing) KillAtCall::arm(1, KillAtCall::Moment::After);
    using namespace tavo;
    platform::paths::setHome(argv[1]);
    platform::Config::shared().set("server", std::string(argv[2]));
    platform::Reachability::setForcedStatus(2);
    const std::string flvid = argv[3];

    auto application = platform::make<VQAppDelegate>();
    platform::Application::shared().setDelegate(application);
    auto queue = DataManager::sharedInstance();
    if (!queue->fetchedResultsController()) return 4;
    auto item = platform::make<DownloadItem>();
    item->setFlvid(flvid);
    item->setTitle("crash-safety");
    item->setState(DownloadItem::kWaiting);
    item->setType(DownloadItem::kOwnType);
    item->setStatus(kDownloadUnfinishedStatus);
    item->setDefinition(DownloadItem::kInitialDefinition);
    if (!queue->isexitDownloadItem(*item)) queue->insertData(*item, false);
    queue->startDownloadAtLaunch();

    auto stateOfRow = [&]() -> std::int64_t {
        for (const auto& row : queue->fetchedResultsController()->fetchedObjects())
            if (row->text("flvid") == flvid) return row->integer("state");
        return -1;
    };
    platform::RunLoop::main().runUntil(
        [&] {
            auto state = stateOfRow();
            return state == DownloadItem::kFinished || state == DownloadItem::kPausedBySystem;
        },
        120);
    const auto state = stateOfRow();
    return state == DownloadItem::kFinished ? 0 : state == DownloadItem::kPausedBySystem ? 2 : 3;
}
