#pragma once
// The sound library under SDL (ALSA's libasound) writes its own error lines to standard
// error, nine of them when a machine has no sound card, before SDL reports that it found
// no device (which the audio output says in one line of ours). Its messages go to our log
// at the debug level instead (TAVO_LOG=debug shows them). Call before SDL's audio starts;
// where libasound is not installed nothing changes.

namespace platform {

// Once per process; any thread.
void routeSoundLibraryLog();

}  // namespace platform
