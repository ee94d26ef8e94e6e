/*
 * Turns the web view's requests into messages and the engine's answers back into values. Fields
 * are told apart by their order alone, so a writer and the reader at the other end must change
 * together. The readers check the kind, read the fields, then ask whole(); nothing read may be
 * used before that says yes. The images bands makes go on using the answer's own memory.
 */
#include "platform/ui/WebPageMessages.h"

#include <cairo.h>

#include <cstring>

#include "platform/graphics/Image.h"

namespace platform {

namespace {

// A size the engine can lay a page out at: it refuses larger ones too.
bool isContentSize(Size size) { return size.width >= 0 && size.height >= 0; }

// The one address a message of `kind` carries ("" may stand for none).
std::optional<std::string> loneAddress(const PageMessage& message, PageMessageKind kind) {
    if (message.kind() != kind) return std::nullopt;
    PageMessageReader reader(message);
    std::string address = reader.text(kMaxPageAddressBytes);
    // An empty address passes as a value, so callers can tell "no link" from a broken answer,
    // which is nullopt.
    if (!reader.whole()) return std::nullopt;
    return address;
}

}  // namespace

PageMessage WebPageMessages::load(const std::string& url, const std::string& text, Size viewport) {
    PageMessage message(PageMessageKind::Load);
    message.addText(url).addText(text).addReal(viewport.width).addReal(viewport.height);
    return message;
}

PageMessage WebPageMessages::picture(const std::string& url, const Image& picture) {
    const int width = picture.pixelWidth(), height = picture.pixelHeight();
    const PixelSize natural = picture.naturalPixelSize();
    PageMessage message(PageMessageKind::Picture);
    message.addText(url).addNumber(std::uint32_t(natural.width)).addNumber(std::uint32_t(natural.height));
    message.addNumber(std::uint32_t(width)).addNumber(std::uint32_t(height));
    // Rows are packed at 4 bytes a pixel: 10 by 5 pixels take 200 bytes. Nothing is added after
    // this, so the room cannot move while it is filled.
    std::uint8_t* pixels = message.addRoom(std::size_t(width) * height * 4);
    cairo_surface_t* surface = picture.surface();
    // Cairo asks for a flush before a surface's memory is read directly, so that pending drawing
    // is in it.
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* rows = cairo_image_surface_get_data(surface);
    // Copied row by row because cairo's stride may be wider than width * 4, and the message
    // carries no such padding.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels + std::size_t(y) * width * 4, rows + std::size_t(y) * stride, std::size_t(width) * 4);
    return message;
}

PageMessage WebPageMessages::layout(Size viewport) {
    PageMessage message(PageMessageKind::Layout);
    message.addReal(viewport.width).addReal(viewport.height);
    return message;
}

PageMessage WebPageMessages::draw(const Run& run) {
    PageMessage message(PageMessageKind::Draw);
    message.addReal(0).addReal(run.top);
    // The bands travel as one picture: 3 bands of 256 pixels ask for a height of 768, which
    // bands() later checks and cuts up again.
    message.addNumber(std::uint32_t(run.width)).addNumber(std::uint32_t(run.bandHeight * run.count));
    message.addReal(run.pixelsPerCssPixel).addReal(run.visibleTop);
    return message;
}

PageMessage WebPageMessages::linkAt(Point page, Point client) {
    PageMessage message(PageMessageKind::LinkAt);
    message.addReal(page.x).addReal(page.y).addReal(client.x).addReal(client.y);
    return message;
}

std::optional<WebPageMessages::Built> WebPageMessages::built(const PageMessage& answer) {
    if (answer.kind() != PageMessageKind::Loaded) return std::nullopt;
    PageMessageReader reader(answer);
    Built built;
    built.title = reader.text(kMaxPageTitleBytes);
    // Braces make the two reads run left to right, width first; as arguments in parentheses their
    // order would be open.
    built.content = {reader.real(), reader.real()};
    // A NaN size is turned down along with a negative one, since NaN >= 0 is false.
    if (!reader.whole() || !isContentSize(built.content)) return std::nullopt;
    return built;
}

std::optional<WebPageMessages::Refused> WebPageMessages::refused(const PageMessage& answer) {
    if (answer.kind() != PageMessageKind::Refused) return std::nullopt;
    PageMessageReader reader(answer);
    Refused refused;
    refused.reason = PageRefusal(reader.number());
    refused.what = reader.text(kMaxPageTitleBytes);
    if (!reader.whole() || (refused.reason != PageRefusal::TooCostly && refused.reason != PageRefusal::Unreadable))
        return std::nullopt;
    return refused;
}

std::optional<Size> WebPageMessages::laidOut(const PageMessage& answer) {
    if (answer.kind() != PageMessageKind::LaidOut) return std::nullopt;
    PageMessageReader reader(answer);
    const Size content{reader.real(), reader.real()};
    if (!reader.whole() || !isContentSize(content)) return std::nullopt;
    return content;
}

std::vector<std::shared_ptr<Image>> WebPageMessages::bands(PageMessage answer, const Run& run, double scale) {
    if (answer.kind() != PageMessageKind::Drawn || run.width <= 0 || run.bandHeight <= 0 || run.count <= 0) return {};
    PageMessageReader reader(answer);
    // A wrong width stops the && before the height is read. The pixels are then read out of place,
    // but sized is false and they are not used.
    const bool sized =
        reader.number() == std::uint32_t(run.width) && reader.number() == std::uint32_t(run.bandHeight * run.count);
    const std::size_t bandBytes = std::size_t(run.width) * run.bandHeight * 4;
    const std::uint8_t* pixels = reader.bytes(bandBytes * run.count);
    if (!sized || !reader.whole()) return {};
    static const cairo_user_data_key_t kBytesKey{};
    using Bytes = std::vector<std::uint8_t>;
    // pixels already points into the frame, so the frame has to be moved, not copied: a moved
    // vector keeps its storage and the pointer stays good.
    auto bytes = std::make_shared<Bytes>(std::move(answer).takeFrame());
    std::vector<std::shared_ptr<Image>> bands;
    for (int band = 0; band < run.count; ++band) {
        auto* rows = const_cast<std::uint8_t*>(pixels + bandBytes * band);
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(rows, CAIRO_FORMAT_ARGB32, run.width, run.bandHeight, run.width * 4);
        // Cairo reports failure by an error surface, not null; one failed band gives up the whole
        // run.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return {};
        }
        // Each surface holds its own share of the bytes, so they are freed with the last band's
        // surface, in whatever order the bands are dropped.
        cairo_surface_set_user_data(surface, &kBytesKey, new std::shared_ptr<Bytes>(bytes),
                                    [](void* kept) { delete static_cast<std::shared_ptr<Bytes>*>(kept); });
        bands.push_back(Image::fromSurface(surface, scale));
        cairo_surface_destroy(surface);
    }
    return bands;
}

std::optional<std::string> WebPageMessages::link(const PageMessage& answer) {
    return loneAddress(answer, PageMessageKind::Link);
}

std::optional<std::string> WebPageMessages::pictureNamed(const PageMessage& note) {
    return loneAddress(note, PageMessageKind::PictureNamed);
}

}  // namespace platform
