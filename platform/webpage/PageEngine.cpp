/*
 * Turns a page's text into a litehtml document and keeps it with the container it draws through,
 * then lays out, draws and hit-tests that pair. A load passes the text scan, the build and the
 * layout cost check in turn, and only then replaces the pair held. Until one succeeds, sizes come
 * back as defaults and links as empty. Pictures take a separate path: the container asks for an
 * address, the owner is told of it once, and lookups find the image after it is added.
 */
#include "platform/webpage/PageEngine.h"

#include <cairo.h>
#include <litehtml/litehtml.h>

#include <cmath>

#include "platform/webpage/HtmlContainer.h"
#include "platform/webpage/WebDocument.h"
#include "platform/webpage/WebLayoutCost.h"
#include "platform/webpage/WebPageScan.h"

namespace platform {

namespace {

int pixels(double length) { return int(std::lround(length)); }

}  // namespace

PageEngine::PageEngine(std::function<void(const std::string& url)> pictureNamed)
    : pictureNamed_(std::move(pictureNamed)) {}

PageEngine::~PageEngine() {
    document_.reset();  // before its container
}

const std::string& PageEngine::title() const {
    static const std::string none;
    return container_ ? container_->caption() : none;
}

std::optional<PageEngine::Refusal> PageEngine::load(const std::string& url, const std::string& text, Size viewport) {
    // What parsing would cost is known from the text alone; what laying out and drawing
    // would cost, from the tree built.
    WebPageScan scan(text);
    if (auto excess = scan.excess()) return Refusal{PageRefusal::TooCostly, *excess};
    // Both callbacks capture this engine, which owns the container that holds them, so they must
    // not be handed to anything that outlives it.
    HtmlContainer::PictureSource source;
    source.request = [this](const std::string& picture) { named(picture); };
    source.picture = [this](const std::string& picture) { return pictureAt(picture); };
    auto container = std::make_unique<HtmlContainer>(std::move(source), viewport.width, viewport.height);
    container->setPageUrl(url);
    std::string whyNot;
    auto document = buildWebDocument(scan.html(), *container, &whyNot);
    if (!document) return Refusal{PageRefusal::Unreadable, whyNot};
    if (auto excess = WebLayoutCost(document->root()).excess()) {
        document.reset();  // before its container
        return Refusal{PageRefusal::TooCostly, *excess};
    }
    // The old document goes while its container is still alive; assigning container_ first would
    // destroy the container under it.
    document_.reset();
    container_ = std::move(container);
    document_ = std::move(document);
    layout(viewport);
    return std::nullopt;
}

void PageEngine::named(const std::string& url) {
    // The insert fails for an address already in the set, so a picture used ten times on the page
    // is reported once.
    if (url.empty() || !named_.insert(url).second) return;
    if (pictureNamed_) pictureNamed_(url);
}

std::shared_ptr<Image> PageEngine::pictureAt(const std::string& url) const {
    auto found = pictures_.find(url);
    return found == pictures_.end() ? nullptr : found->second;
}

void PageEngine::addPicture(const std::string& url, std::shared_ptr<Image> picture) {
    if (picture) pictures_[url] = std::move(picture);
}

Size PageEngine::layout(Size viewport) {
    if (!document_) return {};
    container_->setViewport(viewport.width, viewport.height);
    document_->render(std::max(0, pixels(viewport.width)));
    return contentSize();
}

Size PageEngine::contentSize() const {
    if (!document_) return {};
    return {double(document_->width()), double(document_->height())};
}

bool PageEngine::draw(const Piece& piece, std::uint8_t* pixels) {
    if (piece.pixelWidth <= 0 || piece.pixelHeight <= 0) return false;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, piece.pixelWidth,
                                                                   piece.pixelHeight, piece.pixelWidth * 4);
    const bool made = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (made && document_) {
        cairo_t* cr = cairo_create(surface);
        const double ratio = piece.pixelsPerCssPixel;
        cairo_scale(cr, ratio, ratio);
        // Scaling comes first, so this offset is in CSS pixels: at ratio 2 with a top of 100, page
        // row 110 lands on pixel row 20.
        cairo_translate(cr, -piece.topLeft.x, -piece.topLeft.y);
        container_->setVisibleTop(piece.visibleTop);
        // The clip is in whole CSS pixels and must cover the piece. From 10.5, 300 pixels at ratio
        // 2 reach 160.5; floor gives 10, and 150 + 1 reaches 161, where 150 alone would stop at
        // 160.
        litehtml::position clip(int(std::floor(piece.topLeft.x)), int(std::floor(piece.topLeft.y)),
                                int(std::ceil(piece.pixelWidth / ratio)) + 1,
                                int(std::ceil(piece.pixelHeight / ratio)) + 1);
        document_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    cairo_surface_destroy(surface);
    return made;
}

std::string PageEngine::linkAt(Point page, Point client) {
    if (!document_) return {};
    const int x = pixels(page.x), y = pixels(page.y), clientX = pixels(client.x), clientY = pixels(client.y);
    std::string link;
    // The handler writes to a local by reference, so it is taken off again before returning.
    container_->setAnchorHandler([&link](const std::string& url) { link = url; });
    litehtml::position::vector redraw;
    document_->on_mouse_over(x, y, clientX, clientY, redraw);
    document_->on_lbutton_down(x, y, clientX, clientY, redraw);
    document_->on_lbutton_up(x, y, clientX, clientY, redraw);
    // Ends the hover the simulated click began, so it does not linger in the document's state; the
    // redraw boxes are not used.
    document_->on_mouse_leave(redraw);
    container_->setAnchorHandler(nullptr);
    return link;
}

}  // namespace platform
