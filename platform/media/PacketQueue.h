#pragma once
// Compressed packets between the demuxer thread (which pushes) and one decoder thread
// (which pops). A seek flushes the queue and leaves a marker with a new serial number, so
// the decoder knows to drop its own buffered pictures; the end of the stream is a marker
// too. Abort wakes both sides for good.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

struct AVPacket;

namespace platform {

class PacketQueue {
public:
    struct Entry {
        enum class Kind { Packet, Flush, End };
        Kind kind = Kind::Packet;
        AVPacket* packet = nullptr;  // owned by whoever holds the entry (Packet only)
        int serial = 0;
        double seekTarget = 0;  // Flush: pictures before this time are not wanted
    };

    PacketQueue() = default;
    ~PacketQueue();
    PacketQueue(const PacketQueue&) = delete;
    PacketQueue& operator=(const PacketQueue&) = delete;

    void push(AVPacket* packet, int serial);  // takes the packet
    void pushEnd(int serial);
    // Drops every waiting packet and queues a Flush marker.
    void flush(int serial, double seekTarget);
    // Blocks for the next entry; nothing once aborted.
    std::optional<Entry> pop();
    void abort();

    std::size_t bytes() const;
    // The decoder waits in pop() with nothing queued: it is done with everything pushed. An
    // empty queue alone may only mean the decoder still works on the packet it took.
    bool starved() const;

private:
    void dropAllLocked();

    mutable std::mutex mutex_;  // demuxer thread and decoder thread
    std::condition_variable changed_;
    std::deque<Entry> entries_;
    std::size_t bytes_ = 0;
    bool aborted_ = false;
    bool popWaiting_ = false;  // pop() is inside its wait
};

}  // namespace platform
