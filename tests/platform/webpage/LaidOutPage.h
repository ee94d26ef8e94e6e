#pragma once
// A page as the web view shows it, for tests that measure where things went: let through by
// the page scan, built by litehtml through the cairo container, laid out at the view's width
// and drawn into a picture that can be read back.

#include <cairo.h>
#include <litehtml/litehtml.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/webpage/HtmlContainer.h"
#include "platform/webpage/WebDocument.h"
#include "platform/webpage/WebPageScan.h"

namespace tavo::testing {

class LaidOutPage {
public:
    static constexpr int kWidth = 320, kHeight = 568;

    explicit LaidOutPage(const std::string& html) {
        platform::WebPageScan scan(html);
        if (scan.excess()) return;
        document_ = platform::buildWebDocument(scan.html(), container_);
        if (document_) document_->render(kWidth);
    }
    ~LaidOutPage() {
        document_.reset();  // before its container
        if (picture_) cairo_surface_destroy(picture_);
    }
    LaidOutPage(const LaidOutPage&) = delete;
    LaidOutPage& operator=(const LaidOutPage&) = delete;

    bool built() const { return document_ && document_->root(); }
    int height() const { return document_ ? document_->height() : 0; }

    // Where each piece of text reading `text` was laid out, in the page's order (document
    // coordinates).
    std::vector<litehtml::position> textBoxes(const std::string& text) const {
        std::vector<litehtml::position> boxes;
        if (!built()) return boxes;
        each(document_->root(), [&](const litehtml::element::ptr& element) {
            if (element->get_tagName()[0] != '\0') return;
            litehtml::tstring own;
            element->get_text(own);
            if (own == text) boxes.push_back(element->get_placement());
        });
        return boxes;
    }
    std::optional<litehtml::position> textBox(const std::string& text) const {
        auto boxes = textBoxes(text);
        if (boxes.empty()) return std::nullopt;
        return boxes.front();
    }
    // A property of the element holding the first piece of text reading `text`, as styled
    // (inherited ones from above); empty when there is no such text.
    std::string propertyAround(const std::string& text, const char* property) const {
        std::string value;
        if (!built()) return value;
        each(document_->root(), [&](const litehtml::element::ptr& element) {
            litehtml::tstring own;
            if (!value.empty() || element->get_tagName()[0] != '\0') return;
            element->get_text(own);
            if (own != text) return;
            const char* found = element->parent()->get_style_property(property, true, "");
            value = found ? found : "";
        });
        return value;
    }
    // The border box of the first element `selector` picks (content box and its borders and
    // padding, as drawn).
    std::optional<litehtml::position> elementBox(const std::string& selector) const {
        if (!built()) return std::nullopt;
        auto element = document_->root()->select_one(selector);
        if (!element) return std::nullopt;
        litehtml::position box = element->get_placement();
        box.x -= element->padding_left() + element->border_left();
        box.y -= element->padding_top() + element->border_top();
        box.width +=
            element->padding_left() + element->padding_right() + element->border_left() + element->border_right();
        box.height +=
            element->padding_top() + element->padding_bottom() + element->border_top() + element->border_bottom();
        return box;
    }

    // The page drawn on white; the colour of one pixel of it as 0xRRGGBB.
    std::uint32_t pixel(int x, int y) {
        if (!picture_) draw();
        cairo_surface_flush(picture_);
        auto* row = cairo_image_surface_get_data(picture_) + y * cairo_image_surface_get_stride(picture_);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }
    // How many pixels of `box` (within the picture) are drawn in `colour`, or in anything but
    // white when none is given.
    int pixelsIn(const litehtml::position& box, std::optional<std::uint32_t> colour = std::nullopt) {
        int count = 0;
        for (int y = std::max(0, box.y); y < std::min(kHeight, box.y + box.height); ++y)
            for (int x = std::max(0, box.x); x < std::min(kWidth, box.x + box.width); ++x) {
                std::uint32_t here = pixel(x, y);
                if (colour ? here == *colour : here != 0xFFFFFF) ++count;
            }
        return count;
    }

private:
    static void each(const litehtml::element::ptr& element,
                     const std::function<void(const litehtml::element::ptr&)>& visit) {
        visit(element);
        for (std::size_t i = 0; i < element->get_children_count(); ++i) each(element->get_child(int(i)), visit);
    }
    void draw() {
        picture_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        cairo_t* cr = cairo_create(picture_);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        if (built()) {
            litehtml::position clip(0, 0, kWidth, kHeight);
            document_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
        }
        cairo_destroy(cr);
    }

    platform::HtmlContainer container_{{}, double(kWidth), double(kHeight)};
    std::shared_ptr<litehtml::document> document_;
    cairo_surface_t* picture_ = nullptr;
};

}  // namespace tavo::testing
