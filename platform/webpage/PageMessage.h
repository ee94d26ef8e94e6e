#pragma once
// The messages between a web view and its page engine, a process of its own (tavo-page,
// PageProcess): a request, its answer, or a note the engine sends unasked.
//
// A message travels as a frame: its kind and the length of its body (two 32-bit numbers),
// then the body, whose fields follow one another: 32-bit numbers, doubles, texts and byte
// runs (a 32-bit length first). Both ends run on this machine, in its byte order. Neither
// end takes the other's frames on trust: the engine runs a hostile page, so the web view
// reads each field against the body's end and the length its kind may carry, and a frame
// longer than its side allows (PageFrameReader) or a field that is not there is a broken
// message, said so, never read past.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class PageMessageKind : std::uint32_t {
    // The web view's requests, each answered in turn but Picture.
    Load = 1,  // address, text, view width and height → Loaded or Refused
    Picture,   // address, whole size in pixels, the decoded pixels → no answer
    Layout,    // view width and height → LaidOut
    Draw,      // page area, zoom, scale, visible top → Drawn
    LinkAt,    // point of the page, point of the view → Link
    // The engine's.
    Ready = 100,   // set up and fenced in: requests may come
    PictureNamed,  // the page names a picture at this absolute address
    Loaded,        // title, content width and height
    Refused,       // why (PageRefusal), what, for the log
    LaidOut,       // content width and height
    Drawn,         // pixel width and height, the pixels
    Link,          // the absolute address of the link there, or "" for none
};

// Why the engine would not show a page.
enum class PageRefusal : std::uint32_t {
    TooCostly = 1,   // past what laying it out may cost
    Unreadable = 2,  // litehtml could not read it
};

// What one message may carry. A page's text is its bytes (4 MB at most) read as UTF-8, each
// byte at most three in the text (a byte that is no character becomes U+FFFD), or plain text
// with its markup escaped ("&" five); a picture holds at most Image::kMaxPixels; a drawn
// piece is a few screens' worth at most.
inline constexpr std::size_t kMaxPageAddressBytes = 16 << 10;
inline constexpr std::size_t kMaxPageTitleBytes = 2 << 10;
inline constexpr std::size_t kMaxPageTextBytes = 24 << 20;
inline constexpr int kMaxPagePieceSide = 4096;  // pixels
inline constexpr std::size_t kMaxPageRequestBytes = (64 << 20) + kMaxPageAddressBytes + 64;
inline constexpr std::size_t kMaxPageAnswerBytes = std::size_t(kMaxPagePieceSide) * kMaxPagePieceSide * 4 + 64;

class PageMessage {
public:
    explicit PageMessage(PageMessageKind kind);
    // A message read whole off the socket: its frame, header first.
    explicit PageMessage(std::vector<std::uint8_t> frame) : frame_(std::move(frame)) {}

    PageMessageKind kind() const;
    const std::uint8_t* body() const { return frame_.data() + kHeaderBytes; }
    std::size_t bodyLength() const { return frame_.size() - kHeaderBytes; }

    PageMessage& addNumber(std::uint32_t value);
    PageMessage& addReal(double value);
    PageMessage& addText(std::string_view text);
    PageMessage& addBytes(const void* data, std::size_t length);
    // A byte run of `length` bytes for the caller to fill (a piece drawn straight into the
    // message); valid until the next field is added.
    std::uint8_t* addRoom(std::size_t length);

    // The frame: kind, body length, body. Taking it leaves the message empty.
    const std::vector<std::uint8_t>& frame() const { return frame_; }
    std::vector<std::uint8_t> takeFrame() && { return std::move(frame_); }

    static constexpr std::size_t kHeaderBytes = 2 * sizeof(std::uint32_t);

private:
    void append(const void* data, std::size_t length);

    std::vector<std::uint8_t> frame_;  // header kept current as fields are added
};

// Reads a message's fields in the order they were written. A field that is not there, or a
// text or byte run longer than asked, fails the reader for good: every later read fails too,
// so a caller checks `whole()` once after reading what it wants.
class PageMessageReader {
public:
    explicit PageMessageReader(const PageMessage& message) : body_(message.body()), length_(message.bodyLength()) {}

    std::uint32_t number();
    double real();  // a finite value; anything else fails the reader
    std::string text(std::size_t maxBytes);
    // A run of exactly `length` bytes, pointing into the message.
    const std::uint8_t* bytes(std::size_t length);

    bool failed() const { return failed_; }
    // Every field read and the body at its end.
    bool whole() const { return !failed_ && at_ == length_; }

private:
    bool take(void* into, std::size_t length);

    const std::uint8_t* body_;
    std::size_t length_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// Cuts a byte stream into messages, none with a body longer than `maxBody`. Each message's
// bytes are gathered once, into its own frame.
class PageFrameReader {
public:
    explicit PageFrameReader(std::size_t maxBody) : maxBody_(maxBody) {}

    // Takes the bytes and hands each message completed to `take`; false once a frame
    // announced a body past the limit (nothing more is read then).
    template <typename Take>
    bool add(const std::uint8_t* data, std::size_t length, Take&& take) {
        while (length > 0 && !broken_) {
            const std::size_t used = fill(data, length);
            data += used;
            length -= used;
            if (complete()) take(PageMessage(std::exchange(frame_, {})));
        }
        return !broken_;
    }
    bool broken() const { return broken_; }

private:
    // Copies what belongs to the frame being gathered; how many bytes it took.
    std::size_t fill(const std::uint8_t* data, std::size_t length);
    bool complete() const;

    std::size_t maxBody_;
    std::vector<std::uint8_t> frame_;  // the frame being gathered
    std::size_t frameLength_ = 0;      // once its header is in
    bool broken_ = false;
};

// Blocking reads and writes of whole frames on a socket, for the engine's single thread.
// False or nothing once the other end is gone or sent a frame past `maxBody`.
bool writePageMessage(int socket, const PageMessage& message);
std::optional<PageMessage> readPageMessage(int socket, std::size_t maxBody);

}  // namespace platform
