// A client process that signs the user out once, for the test that kills a sign-out in
// the middle of its writes:
//
//   services_signout_child HOME N before|after
//
// It is killed with SIGKILL before or after its N-th rename of a settings file (the step
// that puts a written file in place); with N 0, or fewer writes than N, it ends with 0.

#include <cstdio>
#include <cstring>

#include "app/services/AccountTools.h"
#include "platform/foundation/Paths.h"
#include "tests/support/KillAtCall.h"

using tavo::testing::KillAtCall;

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = KillAtCall::real<int (*)(const char*, const char*)>("rename");
    const std::size_t length = std::strlen(to);
    if (length < 6 || std::strcmp(to + length - 6, ".plist") != 0) return real(from, to);
    return KillAtCall::pass([&] { return real(from, to); });
}

int main(int argc, char** argv) {
    if (argc != 4 || !KillAtCall::parse(argv[2], argv[3])) {
        std::fprintf(stderr, "usage: %s HOME N before|after\n", argv[0]);
        return 64;
    }
    platform::paths::setHome(argv[1]);
    tavo::AccountTools::logout();
    return 0;
}
