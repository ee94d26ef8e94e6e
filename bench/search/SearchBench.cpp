// From a keyword's answer arriving to the search results drawn: the answer text of 30
// videos parsed, handed to the search screen as its current page, the table laid out and
// the screen drawn at scale 2; against parsing the same text and laying out and drawing
// the same texts (the count, the sort titles, the 30 titles) with bare pango on a surface
// of the same size, both in this run and interleaved. The pictures are seeded into the
// image loader's memory cache, and the screen's own requests go to a closed port, so no
// answer but the bench's reaches it.
// Last line: search ours=<ms> baseline=<ms> ratio=<ours/baseline> unit=ms

#include <pango/pangocairo.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/discovery/VQSearchViewController.h"
#include "bench/FrameTimes.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace tavo;

namespace {

constexpr int kVideos = 30;
constexpr int kPictures = 12;
constexpr const char* kKeyword = "美食";

std::string pictureAddress(int i) { return "http://127.0.0.1:9/pic/search" + std::to_string(i % kPictures) + ".jpg"; }

std::string title(int i) { return "美食大冒险 第" + std::to_string(i + 1) + "期：街角小店的一碗热汤面"; }

// The answer as the site sends it.
std::string answerText() {
    Array videos;
    for (int i = 0; i < kVideos; ++i)
        videos.emplace_back(Dictionary{{"flvid", std::to_string(5000 + i)},
                                       {"title", title(i)},
                                       {"mimg", pictureAddress(i)},
                                       {"times", std::to_string(1000 + i * 37)},
                                       {"totaltime", std::to_string(60 + i)},
                                       {"nickname", "拍客" + std::to_string(i % 7)}});
    return json::write(Value(Dictionary{{"error", Dictionary{{"code", 0}}}, {"data", std::move(videos)}, {"num", 60}}));
}

void seedPictures() {
    auto& cache = RemoteImageLoader::sharedInstance()->memoryCache();
    for (int i = 0; i < kPictures; ++i)
        cache.setImage(Image::filled({294, 166}, 1, Color::rgb(0.3 + 0.04 * i, 0.45, 0.6)), pictureAddress(i));
}

class ResultsScreen {
public:
    explicit ResultsScreen(std::string text) : text_(std::move(text)), renderer_(Size{320, 568}, 2) {
        window_ = make<Window>(Rect{0, 0, 320, 568});
        screen_ = make<VQSearchViewController>();
        window_->setRootViewController(screen_);
        window_->makeKeyAndVisible();
        screen_->searchByWord(kKeyword);  // its own requests fail on the closed port
    }
    void frame() {
        auto answer = json::parse(text_);
        screen_->protocolFinishWithResult(answer->dictionary(), {{"protocol", "get_search_videos"},
                                                                 {"keyword", kKeyword},
                                                                 {"sort", VQNormalSectionV::kAll},
                                                                 {"page", 0},
                                                                 {"search", 1}});
        window_->layoutIfNeeded();
        screen_->showTV()->layoutIfNeeded();
        renderer_.render(std::vector<std::shared_ptr<Window>>{window_});
    }
    std::size_t shown() const { return screen_->normalShowArray().size(); }

private:
    std::string text_;
    std::shared_ptr<Window> window_;
    std::shared_ptr<VQSearchViewController> screen_;
    Renderer renderer_;
};

class BarePango {
public:
    explicit BarePango(std::string text) : text_(std::move(text)) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 1136);
        font_ = pango_font_description_from_string("Sans Bold 12");
    }
    ~BarePango() {
        pango_font_description_free(font_);
        cairo_surface_destroy(surface_);
    }
    void frame() {
        auto answer = json::parse(text_);
        cairo_t* cr = cairo_create(surface_);
        cairo_scale(cr, 2, 2);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.36, 0.36, 0.36);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, font_);
        auto show = [&](const std::string& text, double x, double y, double width) {
            pango_layout_set_text(layout, text.c_str(), -1);
            pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
            cairo_move_to(cr, x, y);
            pango_cairo_show_layout(cr, layout);
        };
        show("共找到 " + std::to_string((*answer)["num"].integerValue()) + " 条结果", 13, 0, 300);
        const char* sorts[] = {"全部", "最热", "最新", "时长"};
        for (int i = 0; i < 4; ++i) show(sorts[i], 8 + i * 76, 28, 76);
        int i = 0;
        for (const Value& video : (*answer)["data"].array()) {
            show(video["title"].stringValue(), i % 2 ? 165 : 8, 66 + (i / 2) * 144 + 91, 147);
            ++i;
        }
        g_object_unref(layout);
        cairo_destroy(cr);
    }

private:
    std::string text_;
    cairo_surface_t* surface_;
    PangoFontDescription* font_;
};

}  // namespace

int main() {
    std::filesystem::path home = std::filesystem::temp_directory_path() / ("tavo-bench-search-" + std::to_string(::getpid()));
    paths::setHome(home);
    Screen::setHeight(568);
    Config::shared().set("server", "http://127.0.0.1:9");
    seedPictures();
    {
        const std::string text = answerText();
        ResultsScreen screen(text);
        BarePango pango(text);
        screen.frame();
        if (screen.shown() != kVideos) {
            std::fprintf(stderr, "search: the screen shows %zu videos, not %d\n", screen.shown(), kVideos);
            return 1;
        }
        auto [ours, baseline] = bench::interleavedMedians([&] { screen.frame(); }, [&] { pango.frame(); }, 10, 5, 30);
        std::printf("answer to results drawn: %.3f ms\n", ours);
        std::printf("parse and bare pango: %.3f ms\n", baseline);
        std::printf("search ours=%.3f baseline=%.3f ratio=%.3f unit=ms\n", ours, baseline, ours / baseline);
    }
    RunLoop::main().reset();
    std::error_code error;
    std::filesystem::remove_all(home, error);
    return 0;
}
