// A download in a process of its own, for the tests that kill it part way:
//   net_download_child URL FOLDER
// downloads URL to FOLDER/Finished/vd_1.mp4 through FOLDER/Tmp/vd_1.mp4, as the download
// tests do in process. Exits 0 once the file is in place, 1 with the reason on standard
// error when the download failed or did not end within a minute.

#include <cstdio>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/DownloadRequest.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s URL FOLDER\n", argv[0]);
        return 2;
    }
    platform::Clock::installSystem();
    std::filesystem::path folder = argv[2];
    auto request = platform::DownloadRequest::withUrl(argv[1]);
    request->setFolder(folder);
    request->setTemporaryPath(folder / "Tmp/vd_1.mp4");
    request->setDestinationPath(folder / "Finished/vd_1.mp4");
    bool ended = false;
    bool finished = false;
    request->setCompletionBlock([&](const auto&) { ended = finished = true; });
    request->setFailedBlock([&](const auto& failed) {
        ended = true;
        std::fprintf(stderr, "%s\n", failed->error()->reason().c_str());
    });
    request->startAsynchronous();
    if (!platform::RunLoop::main().runUntil([&] { return ended; }, 60)) std::fprintf(stderr, "no end in a minute\n");
    return finished ? 0 : 1;
}
