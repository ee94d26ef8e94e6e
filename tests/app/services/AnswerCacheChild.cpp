// A client process that stores one API answer in the response cache, for the test that
// kills it while the answer's file is written:
//
//   services_answer_cache_child HOME
//
// It is killed with SIGKILL just before the rename that puts the written file in place,
// which leaves the file's temporary in the cache's folder; without a write it ends with 0.

#include <cstdio>
#include <cstring>

#include "app/services/CacheTools.h"
#include "platform/foundation/Paths.h"
#include "tests/support/KillAtCall.h"

using tavo::testing::KillAtCall;

// Only the answer files are watched.
extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = KillAtCall::real<int (*)(const char*, const char*)>("rename");
    if (!std::strstr(to, "/ProtocolCache/")) return real(from, to);
    return KillAtCall::pass([&] { return real(from, to); });
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s HOME\n", argv[0]);
        return 64;
    }
    platform::paths::setHome(argv[1]);
    KillAtCall::arm(1, KillAtCall::Moment::Before);
    auto cache = tavo::CacheTools::sharedCacheTools();
    cache->storeWithProtocolParams(
        platform::Dictionary{{"type", "get_channels"}},
        platform::Dictionary{{"error", platform::Dictionary{{"code", 0}}}, {"data", platform::Array{}}});
    (void)cache->getDiskCount();  // waits for the write, which the kill ends
    return 0;
}
