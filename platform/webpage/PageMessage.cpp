#include "platform/webpage/PageMessage.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t kHeaderBytes = 2 * sizeof(std::uint32_t);

void append(std::vector<std::uint8_t>& to, const void* data, std::size_t length) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    to.insert(to.end(), bytes, bytes + length);
}

// The kind and body length of a header.
std::pair<std::uint32_t, std::uint32_t> header(const std::uint8_t* bytes) {
    std::uint32_t kind = 0, length = 0;
    std::memcpy(&kind, bytes, sizeof kind);
    std::memcpy(&length, bytes + sizeof kind, sizeof length);
    return {kind, length};
}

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

PageMessage& PageMessage::addNumber(std::uint32_t value) {
    append(body_, &value, sizeof value);
    return *this;
}

PageMessage& PageMessage::addReal(double value) {
    append(body_, &value, sizeof value);
    return *this;
}

PageMessage& PageMessage::addText(std::string_view text) { return addBytes(text.data(), text.size()); }

PageMessage& PageMessage::addBytes(const void* data, std::size_t length) {
    addNumber(std::uint32_t(length));
    append(body_, data, length);
    return *this;
}

std::vector<std::uint8_t> PageMessage::frame() const {
    std::vector<std::uint8_t> frame;
    frame.reserve(kHeaderBytes + body_.size());
    const auto kind = std::uint32_t(kind_);
    const auto length = std::uint32_t(body_.size());
    append(frame, &kind, sizeof kind);
    append(frame, &length, sizeof length);
    append(frame, body_.data(), body_.size());
    return frame;
}

bool PageMessageReader::take(void* into, std::size_t length) {
    if (failed_ || body_.size() - at_ < length) {
        failed_ = true;
        return false;
    }
    std::memcpy(into, body_.data() + at_, length);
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
    if (!std::isfinite(value)) {
        failed_ = true;
        return 0;
    }
    return value;
}

std::string PageMessageReader::text(std::size_t maxBytes) {
    const std::size_t length = number();
    if (failed_ || length > maxBytes || body_.size() - at_ < length) {
        failed_ = true;
        return {};
    }
    std::string text(reinterpret_cast<const char*>(body_.data() + at_), length);
    at_ += length;
    return text;
}

const std::uint8_t* PageMessageReader::bytes(std::size_t length) {
    const std::size_t written = number();
    if (failed_ || written != length || body_.size() - at_ < length) {
        failed_ = true;
        return nullptr;
    }
    const std::uint8_t* run = body_.data() + at_;
    at_ += length;
    return run;
}

void PageFrameReader::add(const std::uint8_t* data, std::size_t length) {
    if (broken_) return;
    // What was taken goes before the buffer grows again, so it never holds more than a frame
    // and the bytes that came with it.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + long(start_));
        start_ = 0;
    }
    append(buffer_, data, length);
}

std::optional<PageMessage> PageFrameReader::next() {
    if (broken_ || buffer_.size() - start_ < kHeaderBytes) return std::nullopt;
    const auto [kind, length] = header(buffer_.data() + start_);
    if (length > maxBody_) {
        broken_ = true;
        buffer_.clear();
        start_ = 0;
        return std::nullopt;
    }
    if (buffer_.size() - start_ - kHeaderBytes < length) return std::nullopt;
    const auto body = buffer_.begin() + long(start_ + kHeaderBytes);
    PageMessage message(PageMessageKind(kind), std::vector<std::uint8_t>(body, body + length));
    start_ += kHeaderBytes + length;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return message;
}

bool writePageMessage(int socket, const PageMessage& message) {
    const std::vector<std::uint8_t> frame = message.frame();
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

std::optional<PageMessage> readPageMessage(int socket, std::size_t maxBody) {
    std::uint8_t head[kHeaderBytes];
    if (!readAll(socket, head, sizeof head)) return std::nullopt;
    const auto [kind, length] = header(head);
    if (length > maxBody) return std::nullopt;
    std::vector<std::uint8_t> body(length);
    if (!readAll(socket, body.data(), length)) return std::nullopt;
    return PageMessage(PageMessageKind(kind), std::move(body));
}

}  // namespace platform
