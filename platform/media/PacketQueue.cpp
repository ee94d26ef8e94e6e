/*
 * Passes packets and markers between threads in order, under one mutex, with changed_ waking a
 * blocked pop(). bytes_ covers queued packets only: push() adds a size, pop() takes it off and
 * dropping everything resets it, while markers count nothing.
 */
#include "platform/media/PacketQueue.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace platform {

PacketQueue::~PacketQueue() { dropAllLocked(); }

void PacketQueue::dropAllLocked() {
    for (auto& entry : entries_)
        if (entry.packet) av_packet_free(&entry.packet);
    entries_.clear();
    bytes_ = 0;
}

void PacketQueue::push(AVPacket* packet, int serial) {
    {
        std::lock_guard lock(mutex_);
        if (aborted_) {
            // The packet was handed over even though it is refused, so it is freed here and the
            // caller must not use it again.
            av_packet_free(&packet);
            return;
        }
        bytes_ += static_cast<std::size_t>(packet->size);
        entries_.push_back({Entry::Kind::Packet, packet, serial, 0});
    }
    changed_.notify_all();
}

void PacketQueue::pushEnd(int serial) {
    {
        std::lock_guard lock(mutex_);
        entries_.push_back({Entry::Kind::End, nullptr, serial, 0});
    }
    changed_.notify_all();
}

void PacketQueue::flush(int serial, double seekTarget) {
    {
        std::lock_guard lock(mutex_);
        dropAllLocked();
        entries_.push_back({Entry::Kind::Flush, nullptr, serial, seekTarget});
    }
    changed_.notify_all();
}

std::optional<PacketQueue::Entry> PacketQueue::pop() {
    std::unique_lock lock(mutex_);
    // Seen by others only while the wait has let the lock go.
    popWaiting_ = true;
    changed_.wait(lock, [this] { return aborted_ || !entries_.empty(); });
    popWaiting_ = false;
    // Abort wins over entries still queued; their packets stay owned by the queue until a flush or
    // the destructor frees them.
    if (aborted_) return std::nullopt;
    Entry entry = entries_.front();
    entries_.pop_front();
    if (entry.packet) bytes_ -= static_cast<std::size_t>(entry.packet->size);
    return entry;
}

void PacketQueue::abort() {
    {
        std::lock_guard lock(mutex_);
        aborted_ = true;
    }
    changed_.notify_all();
}

std::size_t PacketQueue::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

bool PacketQueue::starved() const {
    std::lock_guard lock(mutex_);
    // After a push, popWaiting_ stays true until the woken pop() has the lock back, so the flag
    // alone would report starvation with an entry waiting.
    return popWaiting_ && entries_.empty();
}

}  // namespace platform
