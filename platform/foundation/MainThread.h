#pragma once
// Main-thread classes state their rule at their entry points with TAVO_ASSERT_MAIN_THREAD():
// a call from any other thread stops the process with the function's name. The check is on
// where the environment sets TAVO_CHECK_MAIN_THREAD=1 (every test binary runs so) and costs
// one load of a flag elsewhere.

namespace platform {

void requireMainThread(const char* function);
// Tests: turns the check on or off whatever the environment says.
void setMainThreadChecks(bool enabled);

}  // namespace platform

#define TAVO_ASSERT_MAIN_THREAD() ::platform::requireMainThread(__func__)
