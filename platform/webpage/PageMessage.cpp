/*
 * Packs and unpacks the messages passed over the page socket: a header with kind and body length,
 * then fields with no type marks, so both sides must use the same order. Writing keeps the
 * header's length current after every field, so a message can be sent at any point. Reading is
 * either blocking, a whole message at a time, or piecemeal through PageFrameReader for bytes that
 * arrive in chunks. Both check the announced length against a limit before making room for the
 * body.
 */
#include "platform/webpage/PageMessage.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t kHeaderBytes = PageMessage::kHeaderBytes;

// The kind and body length of a header.
std::pair<std::uint32_t, std::uint32_t> header(const std::uint8_t* bytes) {
    // Copied rather than cast, as the bytes need not be aligned. Numbers are in the machine's own
    // byte order, so both ends must share it.
    std::uint32_t kind = 0, length = 0;
    std::memcpy(&kind, bytes, sizeof kind);
    std::memcpy(&length, bytes + sizeof kind, sizeof length);
    return {kind, length};
}

// A stream socket may return fewer bytes than asked, so this loops until all are in. The end of
// the stream partway counts as failure; a length of 0 succeeds without reading.
bool readAll(int socket, std::uint8_t* into, std::size_t length) {
    while (length > 0) {
        const ssize_t got = ::read(socket, into, length);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        length -= std::size_t(got);
    }
    return true;
}

}  // namespace

PageMessage::PageMessage(PageMessageKind kind) : frame_(kHeaderBytes) {
    const auto value = std::uint32_t(kind);
    std::memcpy(frame_.data(), &value, sizeof value);
}

PageMessageKind PageMessage::kind() const {
    if (frame_.size() < kHeaderBytes) return PageMessageKind(0);
    return PageMessageKind(header(frame_.data()).first);
}

void PageMessage::append(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    frame_.insert(frame_.end(), bytes, bytes + length);
    // The length leaves out the header: a number and then the text "abc" make 4 + (4 + 3) = 11.
    const auto bodyLength = std::uint32_t(frame_.size() - kHeaderBytes);
    std::memcpy(frame_.data() + sizeof(std::uint32_t), &bodyLength, sizeof bodyLength);
}

PageMessage& PageMessage::addNumber(std::uint32_t value) {
    append(&value, sizeof value);
    return *this;
}

PageMessage& PageMessage::addReal(double value) {
    append(&value, sizeof value);
    return *this;
}

PageMessage& PageMessage::addText(std::string_view text) { return addBytes(text.data(), text.size()); }

PageMessage& PageMessage::addBytes(const void* data, std::size_t length) {
    addNumber(std::uint32_t(length));
    append(data, length);
    return *this;
}

// The room is zeroed by the resize. The pointer holds only until the next field is added, which
// may move the buffer.
std::uint8_t* PageMessage::addRoom(std::size_t length) {
    addNumber(std::uint32_t(length));
    const std::size_t at = frame_.size();
    frame_.resize(at + length);
    const auto bodyLength = std::uint32_t(frame_.size() - kHeaderBytes);
    std::memcpy(frame_.data() + sizeof(std::uint32_t), &bodyLength, sizeof bodyLength);
    return frame_.data() + at;
}

// Failure sticks: after one short read every later one fails too, so a caller can read all its
// fields and check failed() once. at_ never passes length_, so the subtraction cannot wrap, as at_
// + length could.
bool PageMessageReader::take(void* into, std::size_t length) {
    if (failed_ || length_ - at_ < length) {
        failed_ = true;
        return false;
    }
    std::memcpy(into, body_ + at_, length);
    at_ += length;
    return true;
}

std::uint32_t PageMessageReader::number() {
    std::uint32_t value = 0;
    return take(&value, sizeof value) ? value : 0;
}

double PageMessageReader::real() {
    double value = 0;
    if (!take(&value, sizeof value)) return 0;
    // Infinities and NaN count as a broken message, so callers compare and round finite values
    // only.
    if (!std::isfinite(value)) {
        failed_ = true;
        return 0;
    }
    return value;
}

std::string PageMessageReader::text(std::size_t maxBytes) {
    const std::size_t length = number();
    if (failed_ || length > maxBytes || length_ - at_ < length) {
        failed_ = true;
        return {};
    }
    std::string text(reinterpret_cast<const char*>(body_ + at_), length);
    at_ += length;
    return text;
}

// Returns a pointer into the message body, not a copy, so it is good only as long as that body is.
const std::uint8_t* PageMessageReader::bytes(std::size_t length) {
    const std::size_t written = number();
    if (failed_ || written != length || length_ - at_ < length) {
        failed_ = true;
        return nullptr;
    }
    const std::uint8_t* run = body_ + at_;
    at_ += length;
    return run;
}

// Returns how many bytes it took; the rest belong to the next message. With the header and 6 of 10
// body bytes held, a chunk of 9 gives up 4 and returns 4. A complete frame takes nothing more.
std::size_t PageFrameReader::fill(const std::uint8_t* data, std::size_t length) {
    std::size_t taken = 0;
    if (frame_.size() < kHeaderBytes) {
        taken = std::min(length, kHeaderBytes - frame_.size());
        frame_.insert(frame_.end(), data, data + taken);
        if (frame_.size() < kHeaderBytes) return taken;
        const std::uint32_t bodyLength = header(frame_.data()).second;
        if (bodyLength > maxBody_) {
            broken_ = true;
            frame_.clear();
            // Claims the whole chunk, so a caller looping over leftovers stops instead of reading
            // body bytes as a header.
            return length;
        }
        frameLength_ = kHeaderBytes + bodyLength;
        frame_.reserve(frameLength_);
    }
    const std::size_t more = std::min(length - taken, frameLength_ - frame_.size());
    frame_.insert(frame_.end(), data + taken, data + taken + more);
    return taken + more;
}

// frameLength_ describes this frame only once its header is in, hence the first test.
bool PageFrameReader::complete() const { return frame_.size() >= kHeaderBytes && frame_.size() == frameLength_; }

bool writePageMessage(int socket, const PageMessage& message) {
    const std::vector<std::uint8_t>& frame = message.frame();
    std::size_t sent = 0;
    while (sent < frame.size()) {
        // MSG_NOSIGNAL: a web view that went away ends the engine by its read, not by SIGPIPE.
        const ssize_t wrote = ::send(socket, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        sent += std::size_t(wrote);
    }
    return true;
}

// Gives nothing alike for a closed socket, a read error and a body over the limit; the caller
// cannot tell them apart.
std::optional<PageMessage> readPageMessage(int socket, std::size_t maxBody) {
    std::vector<std::uint8_t> frame(kHeaderBytes);
    if (!readAll(socket, frame.data(), kHeaderBytes)) return std::nullopt;
    const std::uint32_t length = header(frame.data()).second;
    if (length > maxBody) return std::nullopt;
    frame.resize(kHeaderBytes + length);
    if (!readAll(socket, frame.data() + kHeaderBytes, length)) return std::nullopt;
    return PageMessage(std::move(frame));
}

}  // namespace platform
