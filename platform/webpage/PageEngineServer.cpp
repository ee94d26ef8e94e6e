/*
 * Serves page requests from a socket over one PageEngine. Each message read is dispatched by kind
 * to a method that reads its fields in order, checks them, calls the engine and queues an answer
 * in sent_. The engine's picture callback writes to the same queue while it works, which is why
 * notes come out ahead of the answer. A broken request or a lack of memory ends the loop with its
 * own exit status.
 */
#include "platform/webpage/PageEngineServer.h"

#include <cairo.h>

#include <cstring>
#include <new>

namespace platform {

namespace {

// The view's size, as the web view sends it: a phone's screen, wider in landscape.
constexpr double kMaxViewSide = 16384;

// Zero is allowed. The upper bound also keeps the engine's later rounding to int well within
// range.
bool isViewSize(Size size) {
    return size.width >= 0 && size.height >= 0 && size.width <= kMaxViewSide && size.height <= kMaxViewSide;
}

// The text cut to at most `maxBytes`, never inside a character.
std::string cutText(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[cut] is the first byte dropped; while it continues a UTF-8 character, the cut moves
    // back. With "aé" (61 C3 A9) and a limit of 2, byte 2 is A9, so the cut moves to 1, where C3
    // starts a character, and "a" is left.
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

PageMessage sizeAnswer(PageMessageKind kind, Size size) {
    PageMessage answer(kind);
    answer.addReal(size.width).addReal(size.height);
    return answer;
}

}  // namespace

PageEngineServer::PageEngineServer()
    : engine_([this](const std::string& url) {
          // An address too long for a message names no picture the web view could fetch.
          if (url.size() <= kMaxPageAddressBytes)
              sent_.push_back(PageMessage(PageMessageKind::PictureNamed).addText(url));
      }) {}

int PageEngineServer::run(int socket) {
    if (!writePageMessage(socket, PageMessage(PageMessageKind::Ready))) return 0;
    try {
        while (auto request = readPageMessage(socket, kMaxPageRequestBytes)) {
            auto answers = handle(*request);
            if (!answers) return kExitBrokenRequest;
            for (const PageMessage& answer : *answers)
                if (!writePageMessage(socket, answer)) return 0;
        }
    } catch (const std::bad_alloc&) {
        // Reached from any allocation that fails while a request is read or done, and from
        // picture() and draw(), which throw this themselves when cairo gives no surface.
        return kExitOutOfMemory;
    }
    return 0;
}

std::optional<std::vector<PageMessage>> PageEngineServer::handle(const PageMessage& request) {
    // The last call moved the queue out or, on a broken request, left its notes there; either way
    // this one starts empty.
    sent_.clear();
    PageMessageReader reader(request);
    bool handled = false;
    switch (request.kind()) {
        case PageMessageKind::Load: handled = load(reader); break;
        case PageMessageKind::Picture: handled = picture(reader); break;
        case PageMessageKind::Layout: handled = layout(reader); break;
        case PageMessageKind::Draw: handled = draw(reader); break;
        case PageMessageKind::LinkAt: handled = linkAt(reader); break;
        default: break;
    }
    if (!handled || !reader.whole()) return std::nullopt;
    return std::move(sent_);
}

bool PageEngineServer::load(PageMessageReader& reader) {
    const std::string url = reader.text(kMaxPageAddressBytes);
    const std::string text = reader.text(kMaxPageTextBytes);
    // Braces evaluate their items left to right, so the width is read before the height;
    // parentheses would not promise that order.
    const Size viewport{reader.real(), reader.real()};
    // One page per process: a Load after a successful one is broken, while after a refusal the
    // engine is still empty and another may come.
    if (reader.failed() || !isViewSize(viewport) || engine_.isLoaded()) return false;
    if (auto refusal = engine_.load(url, text, viewport)) {
        PageMessage refused(PageMessageKind::Refused);
        refused.addNumber(std::uint32_t(refusal->reason)).addText(cutText(refusal->what, kMaxPageTitleBytes));
        sent_.push_back(std::move(refused));
        // A refused page is a valid answer, not a broken request, so the process goes on serving.
        return true;
    }
    const Size content = engine_.contentSize();
    PageMessage loaded(PageMessageKind::Loaded);
    loaded.addText(cutText(engine_.title(), kMaxPageTitleBytes)).addReal(content.width).addReal(content.height);
    sent_.push_back(std::move(loaded));
    return true;
}

bool PageEngineServer::picture(PageMessageReader& reader) {
    const std::string url = reader.text(kMaxPageAddressBytes);
    // Numbers arrive unsigned. One too large for int turns negative here and fails the checks
    // below, as a side not above 0 or a natural size smaller than the picture's.
    const PixelSize natural{int(reader.number()), int(reader.number())};
    const int width = int(reader.number()), height = int(reader.number());
    if (reader.failed() || width <= 0 || height <= 0 || width > natural.width || height > natural.height ||
        natural.width > Image::kMaxPixelSide || natural.height > Image::kMaxPixelSide ||
        std::int64_t(width) * height > Image::kMaxPixels)
        return false;
    // The byte count sent must equal the one the size implies: a 10 by 5 picture needs exactly
    // 200.
    const std::uint8_t* pixels = reader.bytes(std::size_t(width) * std::size_t(height) * 4);
    if (!pixels) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::bad_alloc();
    }
    // Cairo wants a flush before its pixels are touched directly and mark_dirty after, or it may
    // work from stale contents.
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* rows = cairo_image_surface_get_data(surface);
    // The message packs its rows width * 4 bytes apart, the surface stride bytes apart, so they
    // are copied row by row.
    for (int y = 0; y < height; ++y)
        std::memcpy(rows + std::size_t(y) * stride, pixels + std::size_t(y) * width * 4, std::size_t(width) * 4);
    cairo_surface_mark_dirty(surface);
    engine_.addPicture(url, Image::fromSurface(surface, 1, natural));
    cairo_surface_destroy(surface);
    return true;
}

bool PageEngineServer::layout(PageMessageReader& reader) {
    const Size viewport{reader.real(), reader.real()};
    if (reader.failed() || !isViewSize(viewport) || !engine_.isLoaded()) return false;
    sent_.push_back(sizeAnswer(PageMessageKind::LaidOut, engine_.layout(viewport)));
    return true;
}

bool PageEngineServer::draw(PageMessageReader& reader) {
    PageEngine::Piece piece;
    piece.topLeft = {reader.real(), reader.real()};
    piece.pixelWidth = int(reader.number());
    piece.pixelHeight = int(reader.number());
    piece.pixelsPerCssPixel = reader.real();
    piece.visibleTop = reader.real();
    // The engine divides by the ratio, so zero must not get through; the side limits bound the
    // room made for the answer below.
    if (reader.failed() || !engine_.isLoaded() || piece.pixelWidth <= 0 || piece.pixelHeight <= 0 ||
        piece.pixelWidth > kMaxPagePieceSide || piece.pixelHeight > kMaxPagePieceSide ||
        !(piece.pixelsPerCssPixel > 0 && piece.pixelsPerCssPixel <= 64))
        return false;
    PageMessage answer(PageMessageKind::Drawn);
    answer.addNumber(std::uint32_t(piece.pixelWidth)).addNumber(std::uint32_t(piece.pixelHeight));
    // The engine draws straight into the message, saving a copy. Nothing may be added to the
    // answer between this call and the drawing, since growth could move the buffer and leave the
    // pointer dangling.
    std::uint8_t* pixels = answer.addRoom(std::size_t(piece.pixelWidth) * piece.pixelHeight * 4);
    if (!engine_.draw(piece, pixels)) throw std::bad_alloc();  // its surface could not be had
    sent_.push_back(std::move(answer));
    return true;
}

bool PageEngineServer::linkAt(PageMessageReader& reader) {
    const Point page{reader.real(), reader.real()};
    const Point client{reader.real(), reader.real()};
    if (reader.failed() || !engine_.isLoaded()) return false;
    std::string link = engine_.linkAt(page, client);
    if (link.size() > kMaxPageAddressBytes) link.clear();  // no address the web view could open
    sent_.push_back(PageMessage(PageMessageKind::Link).addText(link));
    return true;
}

}  // namespace platform
