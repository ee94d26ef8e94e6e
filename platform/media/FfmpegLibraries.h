#pragma once
// FFmpeg's libraries are loaded on the first call into them, not when the process starts.
//
// With the codec libraries they bring (some sixty), loading them costs a launch more than
// everything the app does before its first frame, and most launches play nothing. The media
// layer calls FFmpeg by its own function names; FfmpegLibraries.cpp defines each function the
// layer uses so that its first call, from any thread, loads the libraries once (by the major
// versions of the headers compiled against, as linking would) and every call goes on to the
// library's own function. A library that cannot be loaded stops the process with its name,
// as the dynamic loader would have stopped it at start before.

namespace platform {

class FfmpegLibraries {
public:
    // Whether the libraries have been loaded into the process (by a call, or by its start).
    static bool loaded();
};

}  // namespace platform
