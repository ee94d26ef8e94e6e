#pragma once
// One page as the page engine holds it: read by the page scan, built by litehtml through the
// cairo container, laid out at the view's width, drawn a piece at a time, and asked for the
// link under a point. This is the page process's own work (tavo-page holds one for its web
// view, PageEngineServer hands it the requests); it knows nothing of where they come from,
// so the tests and the fuzz target drive it directly.
//
// A page that would cost too much to build (WebPageScan) or, once built, to lay out or draw
// (WebLayoutCost, before its first layout), or that litehtml cannot read, is refused and
// nothing of it is kept. Pictures come from outside, decoded: the page names each address it
// needs once (`pictureNamed`), and draws and measures each from when it is added. Lengths
// are CSS pixels of the page; one is a point of the view at zoom 1.
//
// One thread (pango's text context is not shared).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/webpage/PageMessage.h"

namespace litehtml {
class document;
}

namespace platform {

class HtmlContainer;

class PageEngine {
public:
    struct Refusal {
        PageRefusal reason;
        std::string what;  // for the log: "9900 floats to place ..."
    };
    // The pixels of one piece of the page: its top left, its size in pixels and how many
    // pixels a CSS pixel takes (the view's zoom times the screen's scale).
    struct Piece {
        Point topLeft;
        int pixelWidth = 0;
        int pixelHeight = 0;
        double pixelsPerCssPixel = 1;
        double visibleTop = 0;  // the page's scrolled position, for fixed boxes
    };

    explicit PageEngine(std::function<void(const std::string& url)> pictureNamed);
    ~PageEngine();
    PageEngine(const PageEngine&) = delete;  // the document draws through its container
    PageEngine& operator=(const PageEngine&) = delete;

    // Reads, builds and first lays out the page at `url` (its links and pictures resolve
    // against it) for a view of `viewport`; what refused it, or nothing once it is shown.
    std::optional<Refusal> load(const std::string& url, const std::string& text, Size viewport);
    bool isLoaded() const { return document_ != nullptr; }
    const std::string& title() const;

    void addPicture(const std::string& url, std::shared_ptr<Image> picture);
    // Lays the page out again for a view of `viewport`; the page's size.
    Size layout(Size viewport);
    Size contentSize() const;
    // Into `pixels`: premultiplied ARGB32 rows of the piece's width, cleared before, which
    // stay clear where the page draws nothing. False when cairo cannot draw there.
    bool draw(const Piece& piece, std::uint8_t* pixels);
    // The absolute address of the link a tap at `page` (the view's point `client`) follows,
    // or "" for none.
    std::string linkAt(Point page, Point client);

private:
    std::shared_ptr<Image> pictureAt(const std::string& url) const;
    void named(const std::string& url);

    std::function<void(const std::string&)> pictureNamed_;
    std::set<std::string> named_;  // said once each
    std::unordered_map<std::string, std::shared_ptr<Image>> pictures_;
    // The document draws through the container: the container outlives it.
    std::unique_ptr<HtmlContainer> container_;
    std::shared_ptr<litehtml::document> document_;
};

}  // namespace platform
