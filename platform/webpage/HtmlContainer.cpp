/*
 * Answers litehtml's callbacks: pango measures words for layout, and cairo paints text,
 * backgrounds, borders, list markers and pictures. create_font stores a pango layout under an
 * integer handle, which litehtml passes back to measure or draw with that font. Clips set by
 * set_clip are only stacked; each draw method applies the stack inside its own cairo_save and
 * cairo_restore, so clip and colour don't reach the next call. Picture and link addresses are made
 * absolute from the page or base address, so these must be set before the calls that depend on
 * them.
 */
#include "platform/webpage/HtmlContainer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/graphics/Font.h"
#include "platform/webpage/WebLineBreak.h"
#include "platform/webpage/WebRootElement.h"
#include "platform/webpage/WebTextPieces.h"

namespace platform {

namespace {

constexpr int kDefaultFontSize = 16;

void setColor(cairo_t* cr, const litehtml::web_color& c) {
    // Channels go from 0..255 to cairo's 0..1; dividing by 255.0 avoids integer division, so 128
    // gives about 0.5.
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

// Only builds the path; the caller decides whether to clip or fill with it.
void roundedBox(cairo_t* cr, const litehtml::position& box, const litehtml::border_radiuses& r) {
    double x = box.x, y = box.y, w = box.width, h = box.height;
    if (r.top_left_x == 0 && r.top_right_x == 0 && r.bottom_left_x == 0 && r.bottom_right_x == 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // cairo_arc first draws a line from the current point to the arc's start, so the straight
    // sides need no calls of their own. A zero radius becomes a plain line to the corner.
    auto corner = [cr](double cx, double cy, double radius, double from, double to) {
        if (radius > 0)
            cairo_arc(cr, cx, cy, radius, from, to);
        else
            cairo_line_to(cr, cx, cy);
    };
    double tl = r.top_left_x, tr = r.top_right_x, br = r.bottom_right_x, bl = r.bottom_left_x;
    // Drops the current point, so no line is drawn from an earlier path to the first corner.
    cairo_new_sub_path(cr);
    // Corners run clockwise from the top right, as cairo's angles grow clockwise with y pointing
    // down. For a box at 0,0 that is 100 wide with radius 10, the first arc is centred at 90,10
    // and runs from 90,0 to 100,10.
    corner(x + w - tr, y + tr, tr, -M_PI / 2, 0);
    corner(x + w - br, y + h - br, br, 0, M_PI / 2);
    corner(x + bl, y + h - bl, bl, M_PI / 2, M_PI);
    corner(x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

HtmlContainer::HtmlContainer(PictureSource pictures, double viewportWidth, double viewportHeight)
    : pictures_(std::move(pictures)), viewportWidth_(viewportWidth), viewportHeight_(viewportHeight) {}

HtmlContainer::~HtmlContainer() {
    // Frees the fonts litehtml has not deleted. FontEntry has raw pointers and no destructor, so
    // this loop and delete_font are the two places that release them.
    for (auto& [handle, entry] : fonts_) {
        g_object_unref(entry.layout);
        pango_font_description_free(entry.description);
    }
}

// Only stores the size; litehtml sees it when it next asks for the client rectangle or media
// features.
void HtmlContainer::setViewport(double width, double height) {
    viewportWidth_ = width;
    viewportHeight_ = height;
}

std::string HtmlContainer::resolve(const std::string& reference) const {
    // The base address wins over the page's; with neither, the reference comes back unchanged.
    const std::string& base = baseUrl_.empty() ? pageUrl_ : baseUrl_;
    if (base.empty()) return reference;
    return litehtml::resolve(litehtml::url(base), litehtml::url(reference)).string();
}

litehtml::uint_ptr HtmlContainer::create_font(const char*, int size, int weight, litehtml::font_style italic,
                                              unsigned int decoration, litehtml::font_metrics* fm) {
    // Every face is the pinned one: pages look the same on every machine, as the rest does.
    Font base = weight >= 600 ? Font::boldSystemFont(size) : Font::systemFont(size);
    FontEntry entry;
    // A private copy, because the style may be changed below and the entry must own what it later
    // frees.
    entry.description = pango_font_description_copy(base.description());
    if (italic == litehtml::fontStyleItalic) pango_font_description_set_style(entry.description, PANGO_STYLE_ITALIC);
    entry.layout = pango_layout_new(textContext());
    pango_layout_set_font_description(entry.layout, entry.description);
    entry.decoration = decoration;

    PangoFontMetrics* metrics = pango_context_get_metrics(textContext(), entry.description, nullptr);
    // Pango reports in units of 1/PANGO_SCALE. Rounding up to whole pixels leaves room for the
    // glyphs: an ascent of 15.2 and a descent of 4.1 become 16 and 5, a height of 21.
    int ascent = int(std::ceil(pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE)));
    int descent = int(std::ceil(pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE)));
    pango_font_metrics_unref(metrics);
    entry.ascent = ascent;
    if (fm) {
        fm->ascent = ascent;
        fm->descent = descent;
        fm->height = ascent + descent;
        // Half the font size stands in for the measured x-height: 16 gives 8, and the result is at
        // least 1.
        fm->x_height = std::max(1, int(std::lround(size * 0.5)));
        // Blanks are drawn for decorated fonts so that an underline continues between words.
        fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration != 0;
    }
    // Handles start at 1 and are not reused after deletion, so an old handle cannot reach a newer
    // font.
    litehtml::uint_ptr handle = nextFont_++;
    fonts_.emplace(handle, std::move(entry));
    return handle;
}

// Releases the pango objects before erasing the entry that holds their only pointers; an unknown
// handle is ignored.
void HtmlContainer::delete_font(litehtml::uint_ptr handle) {
    auto it = fonts_.find(handle);
    if (it == fonts_.end()) return;
    g_object_unref(it->second.layout);
    pango_font_description_free(it->second.description);
    fonts_.erase(it);
}

// The pointer stays valid while other fonts come and go, since map entries don't move; it ends
// with delete_font for this handle.
HtmlContainer::FontEntry* HtmlContainer::font(litehtml::uint_ptr handle) {
    auto it = fonts_.find(handle);
    return it == fonts_.end() ? nullptr : &it->second;
}

int HtmlContainer::text_width(const char* text, litehtml::uint_ptr handle) {
    FontEntry* entry = font(handle);
    if (!entry || !text) return 0;
    // A page measures the same words over and over (every layout pass, every repeat).
    auto [it, fresh] = entry->widths.try_emplace(text, 0);
    // try_emplace both looks the word up and reserves its slot, so pango runs only for a word new
    // to this font.
    if (fresh) {
        pango_layout_set_text(entry->layout, text, -1);
        int width = 0, height = 0;
        pango_layout_get_size(entry->layout, &width, &height);
        // Rounded up so the box is never narrower than the text: 10.2 becomes 11.
        it->second = int(std::ceil(width / double(PANGO_SCALE)));
    }
    return it->second;
}

void HtmlContainer::draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr handle,
                              litehtml::web_color color, const litehtml::position& pos) {
    FontEntry* entry = font(handle);
    if (!entry || !text) return;
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    cairo_save(cr);
    applyClips(cr);
    setColor(cr, color);
    pango_layout_set_text(entry->layout, text, -1);
    double baseline = pango_layout_get_baseline(entry->layout) / double(PANGO_SCALE);
    // Puts the text's baseline exactly at pos.y + ascent, the line layout was told about. With
    // pos.y 100, ascent 16 and a pango baseline of 15.2, the layout starts at 100.8 and its
    // baseline falls on 116.
    double y = pos.y + entry->ascent - baseline;
    cairo_move_to(cr, pos.x, y);
    pango_cairo_show_layout(cr, entry->layout);
    if (entry->decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough)) {
        // The glyphs are already painted, so text_width may put its text into the shared layout
        // here.
        int width = text_width(text, handle);
        // With pos.y 100 and ascent 16, an underline is centred at 117.5, so its one-unit stroke
        // covers 117 to 118; a strike-through is at 110.4.
        double line = entry->decoration & litehtml::font_decoration_underline ? pos.y + entry->ascent + 1.5
                                                                              : pos.y + entry->ascent * 0.65;
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, pos.x, line);
        cairo_line_to(cr, pos.x + width, line);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// 96 pixels to 72 points: 12 pt gives 16, and 10 pt gives 13 after rounding 13.33.
int HtmlContainer::pt_to_px(int pt) const { return int(std::lround(pt * 96.0 / 72.0)); }
int HtmlContainer::get_default_font_size() const { return kDefaultFontSize; }
const char* HtmlContainer::get_default_font_name() const { return "sans-serif"; }

void HtmlContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    cairo_save(cr);
    applyClips(cr);
    if (!marker.image.empty()) {
        // A marker with an image draws nothing until its picture is ready; it doesn't fall back to
        // a bullet.
        if (auto picture = pictureFor(marker.image.c_str(), marker.baseurl)) {
            picture->draw(cr, Rect{double(marker.pos.x), double(marker.pos.y), double(marker.pos.width),
                                   double(marker.pos.height)});
        }
        // This early exit needs its own restore to balance the save above.
        cairo_restore(cr);
        return;
    }
    setColor(cr, marker.color);
    const litehtml::position& p = marker.pos;
    double size = std::min(p.width, p.height);
    switch (marker.marker_type) {
        case litehtml::list_style_type_circle:
            cairo_set_line_width(cr, 1);
            // The radius is cut by half the line width to keep the stroke inside the box: for size
            // 8, radius 3.5 puts the outer edge at 4.
            cairo_arc(cr, p.x + size / 2, p.y + size / 2, size / 2 - 0.5, 0, 2 * M_PI);
            cairo_stroke(cr);
            break;
        case litehtml::list_style_type_square:
            cairo_rectangle(cr, p.x, p.y, size, size);
            cairo_fill(cr);
            break;
        default:
            cairo_arc(cr, p.x + size / 2, p.y + size / 2, size / 2, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
    }
    cairo_restore(cr);
}

// A base address passed by litehtml takes precedence over the container's own. Null means an empty
// source, no callback, or a picture the owner doesn't have.
std::shared_ptr<Image> HtmlContainer::pictureFor(const char* src, const char* baseUrl) const {
    if (!src || !*src || !pictures_.picture) return nullptr;
    std::string reference = src;
    std::string absolute = baseUrl && *baseUrl
                               ? litehtml::resolve(litehtml::url(baseUrl), litehtml::url(reference)).string()
                               : resolve(reference);
    return pictures_.picture(absolute);
}

void HtmlContainer::load_image(const char* src, const char* baseUrl, bool) {
    if (!src || !*src || !pictures_.request) return;
    std::string reference = src;
    // Must build the address the same way as pictureFor, or the owner would fetch under one
    // address and be asked for another.
    pictures_.request(baseUrl && *baseUrl ? litehtml::resolve(litehtml::url(baseUrl), litehtml::url(reference)).string()
                                          : resolve(reference));
}

void HtmlContainer::get_image_size(const char* src, const char* baseUrl, litehtml::size& size) {
    auto picture = pictureFor(src, baseUrl);
    if (!picture) {
        // Reported as 0 by 0 until the picture is there, so its natural size counts only in a
        // layout run after that.
        size.width = size.height = 0;
        return;
    }
    Size points = picture->size();
    size.width = int(std::lround(points.width));
    size.height = int(std::lround(points.height));
}

void HtmlContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    cairo_save(cr);
    applyClips(cr);
    roundedBox(cr, bg.clip_box, bg.border_radius);
    // Clipping to the box first lets the colour use a plain paint and cuts the picture tiles at
    // the rounded corners.
    cairo_clip(cr);
    if (bg.color.alpha > 0) {
        setColor(cr, bg.color);
        cairo_paint(cr);
    }
    if (auto picture = pictureFor(bg.image.c_str(), bg.baseurl.c_str())) {
        // A size given by litehtml wins; otherwise the picture's own size is the tile size.
        double w = bg.image_size.width > 0 ? bg.image_size.width : picture->size().width;
        double h = bg.image_size.height > 0 ? bg.image_size.height : picture->size().height;
        // A zero tile size would divide by zero below and leave the loops without a step.
        if (w > 0 && h > 0) {
            bool repeatX =
                bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
            bool repeatY =
                bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
            const litehtml::position& area = bg.clip_box;
            double startX = bg.position_x, startY = bg.position_y;
            // Shifts the start by whole tiles until it is at or just before the area's edge,
            // keeping the pattern's phase. With the area at 0 and tiles of 10, a position of 25
            // moves back 3 tiles to -5, and -25 moves forward 2 tiles to -5.
            if (repeatX) startX -= std::ceil((startX - area.x) / w) * w;
            if (repeatY) startY -= std::ceil((startY - area.y) / h) * h;
            // Without repeat, an end one unit past the start gives a single pass for a tile at
            // least one unit wide.
            double endX = repeatX ? area.x + area.width : startX + 1;
            double endY = repeatY ? area.y + area.height : startY + 1;
            for (double y = startY; y < endY; y += h) {
                for (double x = startX; x < endX; x += w) picture->draw(cr, Rect{x, y, w, h});
            }
        }
    }
    cairo_restore(cr);
}

void HtmlContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& box, bool) {
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    cairo_save(cr);
    applyClips(cr);
    // Borders that are empty, hidden or fully transparent are skipped; the others are filled as
    // rectangles inside the box.
    auto side = [cr](const litehtml::border& border, double x, double y, double w, double h) {
        if (border.width <= 0 || border.style == litehtml::border_style_none ||
            border.style == litehtml::border_style_hidden || border.color.alpha == 0)
            return;
        setColor(cr, border.color);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    };
    double x = box.x, y = box.y, w = box.width, h = box.height;
    side(borders.top, x, y, w, borders.top.width);
    side(borders.bottom, x, y + h - borders.bottom.width, w, borders.bottom.width);
    // The left and right bars span the full height and come last, so they cover the corners they
    // share with the top and bottom.
    side(borders.left, x, y, borders.left.width, h);
    side(borders.right, x + w - borders.right.width, y, borders.right.width, h);
    cairo_restore(cr);
}

void HtmlContainer::set_caption(const char* caption) { caption_ = caption ? caption : ""; }

void HtmlContainer::set_base_url(const char* baseUrl) {
    // resolve runs before the assignment, so a first relative base is resolved against the page
    // address. An empty or null one makes the page address the base again.
    baseUrl_ = baseUrl && *baseUrl ? resolve(baseUrl) : std::string();
}

// Outside style sheets are not fetched: a page keeps its inline styles and the view's own.
void HtmlContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void HtmlContainer::on_anchor_click(const char* url, const litehtml::element::ptr&) {
    // Clicks with no address, or made before a handler is set, are dropped.
    if (url && *url && anchor_) anchor_(resolve(url));
}

void HtmlContainer::set_cursor(const char*) {}

void HtmlContainer::transform_text(litehtml::tstring& text, litehtml::text_transform transform) {
    // Case belongs to Latin letters only; CJK texts have none.
    switch (transform) {
        case litehtml::text_transform_uppercase:
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return char(std::toupper(c)); });
            break;
        case litehtml::text_transform_lowercase:
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            break;
        case litehtml::text_transform_capitalize:
            if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
            break;
        default: break;
    }
}

// Emptying the text makes an @import add no rules.
void HtmlContainer::import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) { text.clear(); }

void HtmlContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) {
    // Nothing is clipped yet; the rectangle takes effect in the draw calls made before the
    // matching del_clip.
    clips_.push_back(pos);
}

void HtmlContainer::del_clip() {
    if (!clips_.empty()) clips_.pop_back();
}

void HtmlContainer::applyClips(cairo_t* cr) const {
    for (const auto& clip : clips_) {
        cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
        cairo_clip(cr);
    }
}

void HtmlContainer::get_client_rect(litehtml::position& client) const {
    client.x = 0;
    // The top follows the scroll position, so whatever litehtml places against this rectangle
    // moves with the visible part.
    client.y = int(std::lround(visibleTop_));
    client.width = int(std::lround(viewportWidth_));
    client.height = int(std::lround(viewportHeight_));
}

std::shared_ptr<litehtml::element> HtmlContainer::create_element(const char* tagName, const litehtml::string_map&,
                                                                 const std::shared_ptr<litehtml::document>& doc) {
    // The parser makes one html element in HTML, the root. One that a page puts in svg or math
    // is made the same way: it is a block then too, as the default style sheet makes it.
    if (std::strcmp(tagName, "html") == 0) return std::make_shared<WebRootElement>(doc);
    if (std::strcmp(tagName, "br") == 0) return std::make_shared<WebLineBreak>(doc);
    // litehtml's own element for any other tag.
    return nullptr;
}

void HtmlContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    // Page and device sizes are both the viewport, so width and device-width queries give the same
    // answer.
    media.width = media.device_width = int(std::lround(viewportWidth_));
    media.height = media.device_height = int(std::lround(viewportHeight_));
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void HtmlContainer::split_text(const char* text, const std::function<void(const char*)>& onWord,
                               const std::function<void(const char*)>& onSpace) {
    // litehtml takes each piece as a C string.
    std::string piece;
    // The copy into piece adds the ending null that a string_view lacks. Both callbacks share this
    // buffer, so the pointer they get holds only until the next piece.
    auto asText = [&piece](const std::function<void(const char*)>& take) {
        return [&piece, &take](std::string_view view) {
            piece.assign(view);
            take(piece.c_str());
        };
    };
    splitWebText(text ? text : "", asText(onWord), asText(onSpace));
}

void HtmlContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    // A fixed answer, whatever language the page declares.
    language = "zh";
    culture = "CN";
}

}  // namespace platform
