// Full redraw of a 320×568-point screen holding 30 picture tiles with two-line Chinese
// titles at scale 2: our view tree through the renderer, against a bare cairo loop that
// draws the same rectangles, pictures and (pre-laid-out) texts into the same kind of
// surface. Both run in this process, interleaved, and the median frame time of each
// is reported.

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/FrameTimes.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

constexpr int kColumns = 3;
constexpr int kRows = 10;
constexpr double kTileWidth = 100, kPictureHeight = 26, kTitleHeight = 28, kRowHeight = 56.8;

const char* const kTitles[] = {"城市夜景延时摄影合集第一季精选", "小猫第一次见到雪的反应太可爱了",
                               "周末厨房：十分钟就能做好的早餐", "街头篮球精彩集锦之不可思议的扣篮",
                               "旅行日记：海边的日落与晚霞"};

Rect tileRect(int i) {
    return {5 + (kTileWidth + 5) * (i % kColumns), 2 + kRowHeight * (i / kColumns), kTileWidth, kRowHeight - 4};
}

std::shared_ptr<Image> picture(int i) {
    auto image = Image::filled({kTileWidth, kPictureHeight}, 2, Color::rgb(0.2 + 0.02 * i, 0.4, 0.7));
    cairo_t* cr = cairo_create(image->surface());
    cairo_set_source_rgb(cr, 1, 0.8, 0.3);
    cairo_arc(cr, 40, 26, 18, 0, 6.283);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(image->surface());
    return image;
}

}  // namespace

int main() {
    std::vector<std::shared_ptr<Image>> pictures;
    for (int i = 0; i < kColumns * kRows; ++i) pictures.push_back(picture(i));
    const Font font = Font::boldSystemFont(11);
    const Color titleColor = Color::white(92 / 255.0);

    // Ours: a window of tiles, each an image view and a two-line label.
    auto window = make<Window>(Rect{0, 0, 320, 568});
    window->setBackgroundColor(Color::whiteColor());
    for (int i = 0; i < kColumns * kRows; ++i) {
        Rect r = tileRect(i);
        auto tile = make<View>(r);
        auto image = make<ImageView>(Rect{0, 0, r.width(), kPictureHeight});
        image->setImage(pictures[std::size_t(i)]);
        tile->addSubview(image);
        auto title = make<Label>(Rect{0, kPictureHeight, r.width(), kTitleHeight});
        title->setText(kTitles[i % 5]);
        title->setFont(font);
        title->setTextColor(titleColor);
        title->setNumberOfLines(2);
        tile->addSubview(title);
        window->addSubview(tile);
    }
    Renderer renderer(Size{320, 568}, 2);
    std::vector<std::shared_ptr<Window>> windows{window};
    auto ours = [&] { renderer.render(windows); };

    // Baseline: the same drawing with bare cairo and laid-out pango texts.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 1136);
    std::vector<PangoLayout*> layouts;
    for (int i = 0; i < kColumns * kRows; ++i) {
        PangoLayout* layout = pango_layout_new(textContext());
        pango_layout_set_font_description(layout, font.description());
        pango_layout_set_text(layout, kTitles[i % 5], -1);
        pango_layout_set_width(layout, int(kTileWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        pango_layout_set_height(layout, -2);
        layouts.push_back(layout);
    }
    auto baseline = [&] {
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_scale(cr, 2, 2);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 0, 0, 320, 568);
        cairo_fill(cr);
        for (int i = 0; i < kColumns * kRows; ++i) {
            Rect r = tileRect(i);
            cairo_save(cr);
            cairo_translate(cr, r.x(), r.y());
            cairo_save(cr);
            cairo_rectangle(cr, 0, 0, r.width(), kPictureHeight);
            cairo_clip(cr);
            cairo_scale(cr, 0.5, 0.5);
            cairo_set_source_surface(cr, pictures[std::size_t(i)]->surface(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            PangoRectangle logical;
            pango_layout_get_extents(layouts[std::size_t(i)], nullptr, &logical);
            cairo_set_source_rgba(cr, titleColor.red, titleColor.green, titleColor.blue, 1);
            cairo_move_to(cr, 0, kPictureHeight + (kTitleHeight - logical.height / double(PANGO_SCALE)) / 2);
            pango_cairo_show_layout(cr, layouts[std::size_t(i)]);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    };

    // Warm both up (font loading, glyph caches, layouts), then interleave the batches.
    auto [o, b] = bench::interleavedMedians(ours, baseline);
    for (auto* layout : layouts) g_object_unref(layout);
    cairo_surface_destroy(surface);
    std::printf("frame ours=%.3f baseline=%.3f ratio=%.3f unit=ms\n", o, b, o / b);
    return 0;
}
