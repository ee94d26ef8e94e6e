#pragma once
// Long-lived threads for the loops of the media pipelines (demuxing, decoding) and of the
// players' presenting.
//
// A pipeline's loops run from the item's start until it is stopped; a fresh thread for
// each would start with memory of its own: glibc gives a new thread a malloc arena that
// has never been touched, and every page the opening, probing and first decode use then
// costs a page fault (hundreds of them, tens of milliseconds on a busy machine, more
// than a whole open-and-decode on a thread that has run one before). A finished loop's
// thread waits for the next one instead, and the thread idle the shortest time takes the
// next loop, so its memory and caches are still warm.

#include <functional>

namespace platform {

class MediaThreads {
public:
    // Runs `loop` on an idle thread, or on a new one when every thread is busy. Loops
    // never wait for each other to start.
    static void run(std::function<void()> loop);
    // Threads kept waiting for work; more than this end when their loop does.
    static constexpr int kMaxIdle = 8;
};

}  // namespace platform
