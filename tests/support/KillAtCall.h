#pragma once
// For the crash tests' child programs: a kill -9 aimed at one system call. A child program
// defines the C library function it watches (rename, remove, fsync ...) and passes each
// call through `KillAtCall::pass`, which counts the calls and kills the process with
// SIGKILL at the one the test chose, before or after it is made. The program's own
// definition takes the place of the C library's for the program's code and for the
// shared libraries it loads (SQLite), so every call is seen.

#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>

namespace tavo::testing {

class KillAtCall {
public:
    enum class Moment { Before, After };

    // The call to kill at, counted from 1 (0: none), from the arguments "N before|after".
    static void arm(int call, Moment moment) {
        target() = call;
        moment_() = moment;
    }
    static bool parse(const char* call, const char* moment) {
        const int n = std::atoi(call);
        if (n < 0 || (std::strcmp(moment, "before") != 0 && std::strcmp(moment, "after") != 0)) return false;
        arm(n, std::strcmp(moment, "before") == 0 ? Moment::Before : Moment::After);
        return true;
    }

    // The C library's own definition of `name`.
    template <typename Function>
    static Function real(const char* name) {
        return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
    }

    // Makes one watched call with `call`, killing the process around it when it is the one.
    template <typename Call>
    static int pass(Call&& call) {
        const bool chosen = ++seen() == target();
        if (chosen && moment_() == Moment::Before) ::raise(SIGKILL);
        const int result = call();
        if (chosen && moment_() == Moment::After) ::raise(SIGKILL);
        return result;
    }

private:
    static int& target() {
        static int value = 0;
        return value;
    }
    static int& seen() {
        static int value = 0;
        return value;
    }
    static Moment& moment_() {
        static Moment value = Moment::Before;
        return value;
    }
};

}  // namespace tavo::testing
