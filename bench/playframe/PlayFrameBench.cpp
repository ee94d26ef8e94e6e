// One frame of the embedded player while a video plays, at scale 2: a new video picture
// under the panels as the user sees them (title, close button, play button, times, the
// progress slider with its buffered bar, the full-screen button), drawn by our view tree
// from the player's interface file, against a bare cairo loop that blits the same
// pictures at the same places (read from our laid-out tree before timing: the panel's
// pictures are scaled to its height) and pre-laid-out texts into the same kind of
// surface. Each frame brings the next of two video pictures, as playback does. Both run
// in this process, interleaved; the median frame time of each is reported.
// Last line: playframe ours=<ms> baseline=<ms> ratio=<ours/baseline> unit=ms

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/playback/AutoScrollLabel.h"
#include "app/playback/CustomSlider.h"
#include "app/playback/PlayerContainer.h"
#include "app/services/StorageTools.h"
#include "bench/FrameTimes.h"
#include "platform/foundation/Clock.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"

using namespace platform;
using tavo::PlayerContainer;

namespace {

constexpr double kWidth = 320, kHeight = 180;

// A video picture of the player's size at scale 2: colour bars with a moving block.
std::shared_ptr<Image> videoPicture(int n) {
    auto image = Image::filled({kWidth, kHeight}, 2, Color::black());
    cairo_t* cr = cairo_create(image->surface());
    const double bars[][3] = {{1, 1, 1}, {1, 1, 0}, {0, 1, 1}, {0, 1, 0}, {1, 0, 1}, {1, 0, 0}, {0, 0, 1}};
    for (int i = 0; i < 7; ++i) {
        cairo_set_source_rgb(cr, bars[i][0], bars[i][1], bars[i][2]);
        cairo_rectangle(cr, i * 640.0 / 7, 0, 640.0 / 7 + 1, 360);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_rectangle(cr, 40 + n * 60, 200, 120, 100);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(image->surface());
    return image;
}

// A picture our frame shows and where (window points).
struct Placed {
    const Layer* layer;
    std::shared_ptr<Image> image;
    Rect rect;
};

// Every picture the visible views under `view` show, back to front.
void collectPictures(const View& view, std::vector<Placed>& out) {
    if (view.isHidden() || view.alpha() < 0.004) return;
    const Layer& layer = *view.layer();
    if (const auto& contents = layer.contents(); contents && !contents->isEmpty()) {
        Rect shown = Layer::contentsRect(contents->size(), view.bounds(), layer.contentsGravity());
        out.push_back({&layer, contents, view.convertRectToView(shown, nullptr)});
    }
    for (const auto& sub : view.subviews()) collectPictures(*sub, out);
}

// Draws `image` over `rect` (points) of a context scaled to points.
void blit(cairo_t* cr, const std::shared_ptr<Image>& image, const Rect& rect) {
    Size size = image->size();
    cairo_save(cr);
    cairo_translate(cr, rect.x(), rect.y());
    cairo_scale(cr, rect.width() / size.width / image->scale(), rect.height() / size.height / image->scale());
    cairo_set_source_surface(cr, image->surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

int main() {
    Clock::install(std::make_shared<ManualClock>());
    tavo::StorageTools::saveValueWithKey(PlayerContainer::kGuideKey, Value("yes"));
    const std::shared_ptr<Image> frames[] = {videoPicture(0), videoPicture(1)};

    // Ours: the player from its interface file, playing, its panels showing.
    auto window = make<Window>(Rect{0, 0, kWidth, kHeight});
    auto player = PlayerContainer::load();
    if (!player) {
        std::fprintf(stderr, "playframe: the player's interface file cannot be read\n");
        return 1;
    }
    window->addSubview(player);
    View::setAnimationsEnabled(false);
    player->viewLoad();
    player->onPlayerEnterPlayState();
    player->showControlPanel();
    player->titleSL()->setText("Tavo样片一 彩条与音调");
    player->slider()->setValue(0.4);
    player->slider()->setCacheValue(0.7f);
    player->currentTimeLabel()->setText("00:03");
    player->totalTimeLabel()->setText("/00:08");
    // The video picture lies where the engine's surface does: just below the still.
    auto surface = make<ImageView>(Rect{0, 0, kWidth, kHeight});
    surface->setContentMode(ContentMode::ScaleAspectFit);
    player->insertSubviewBelow(surface, player->backgroundView().get());
    Renderer renderer(Size{kWidth, kHeight}, 2);
    std::vector<std::shared_ptr<Window>> windows{window};
    window->layoutIfNeeded();
    int n = 0;
    auto ours = [&] {
        surface->setImage(frames[++n % 2]);
        renderer.render(windows);
    };

    // Baseline: the same pictures where our frame shows them, and the same texts, blitted
    // with bare cairo. The places are read from our laid-out tree once, before timing.
    std::vector<Placed> pictures;
    surface->setImage(frames[0]);
    collectPictures(*player, pictures);
    auto layout = [](const char* text, const Font& font) {
        PangoLayout* l = pango_layout_new(textContext());
        pango_layout_set_font_description(l, font.description());
        pango_layout_set_text(l, text, -1);
        return l;
    };
    PangoLayout* title = layout("Tavo样片一 彩条与音调", Font::boldSystemFont(12));
    PangoLayout* current = layout("00:03", Font::systemFont(10));
    PangoLayout* total = layout("/00:08", Font::systemFont(10));
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * 2), int(kHeight * 2));
    auto text = [](cairo_t* cr, PangoLayout* l, double x, double y, double r, double g, double b) {
        cairo_set_source_rgb(cr, r, g, b);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, l);
    };
    int m = 0;
    const double panelY = kHeight - player->bottomPanel()->frame().height();
    auto baseline = [&] {
        cairo_t* cr = cairo_create(target);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_scale(cr, 2, 2);
        ++m;
        for (const auto& picture : pictures)
            blit(cr, picture.layer == surface->layer().get() ? frames[m % 2] : picture.image, picture.rect);
        text(cr, title, 13, 8, 0.667, 0.667, 0.718);
        text(cr, current, 196, panelY + 3, 1, 1, 1);
        text(cr, total, 224, panelY + 3, 0.66, 0.67, 0.70);
        cairo_destroy(cr);
        cairo_surface_flush(target);
    };

    auto [o, b] = bench::interleavedMedians(ours, baseline);
    for (auto* l : {title, current, total}) g_object_unref(l);
    cairo_surface_destroy(target);
    std::printf("playframe ours=%.3f baseline=%.3f ratio=%.3f unit=ms\n", o, b, o / b);
    return 0;
}
