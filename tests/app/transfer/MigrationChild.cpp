// A client process that runs the start-up migration of the download store and ends, for
// the test that kills it at each of its durable steps:
//
//   transfer_migration_child HOME N before|after
//
// A durable step is the removal of a file (an old partial file, the old store) or a sync
// of a file to disk (the download database's writes); the process is killed with SIGKILL
// before or after the N-th. With N 0, or fewer steps than N, it ends with 0; 4 when the
// download database cannot be opened.

#include <unistd.h>

#include <cstdio>

#include "app/shell/VQAppDelegate.h"
#include "app/transfer/DataManager.h"
#include "app/transfer/UpdateManager.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Application.h"
#include "tests/support/KillAtCall.h"

using tavo::testing::KillAtCall;

// A removal of a file that is not there changes nothing and is not a step.
extern "C" int remove(const char* path) noexcept {
    static const auto real = KillAtCall::real<int (*)(const char*)>("remove");
    if (::access(path, F_OK) != 0) return real(path);
    return KillAtCall::pass([&] { return real(path); });
}

extern "C" int fsync(int fd) {
    static const auto real = KillAtCall::real<int (*)(int)>("fsync");
    return KillAtCall::pass([&] { return real(fd); });
}

extern "C" int fdatasync(int fd) {
    static const auto real = KillAtCall::real<int (*)(int)>("fdatasync");
    return KillAtCall::pass([&] { return real(fd); });
}

int main(int argc, char** argv) {
    if (argc != 4 || !KillAtCall::parse(argv[2], argv[3])) {
        std::fprintf(stderr, "usage: %s HOME N before|after\n", argv[0]);
        return 64;
    }
    using namespace tavo;
    platform::paths::setHome(argv[1]);
    auto application = platform::make<VQAppDelegate>();
    platform::Application::shared().setDelegate(application);
    if (!DataManager::sharedInstance()->fetchedResultsController()) return 4;
    UpdateManager::sharedInstance()->dataMigration();
    // Ends as if the launch went on: the store is not closed, so the steps counted are the
    // migration's own, not the clean-up of its file at the end of a run.
    ::_exit(0);
}
