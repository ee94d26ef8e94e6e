// From a keyword's answers arriving to the search results drawn: the answer texts of 30
// videos and of one series card (a variety show from another site with four episodes)
// parsed, handed to the search screen as its current page and its first cards, the table
// laid out and the screen drawn at scale 2; against parsing the same texts and laying out
// and drawing the same texts (the card's title, information lines, source and episode
// rows, the count, the sort titles, the 30 titles) with bare pango on a surface of the
// same size, both in this run and interleaved. The pictures are seeded into the
// image loader's memory cache, and the screen's own requests go to a closed port, so no
// answer but the bench's reaches it.
// Last line: search ours=<ms> baseline=<ms> ratio=<ours/baseline> unit=ms

#include <pango/pangocairo.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/discovery/search/VQSearchViewController.h"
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

// The index wraps at kPictures, so video 12 gets search0.jpg again. Answers and cache seeding both
// build their addresses here; the two must agree or the cached pictures are not found.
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
    // The total of 60 is larger than the 30 videos carried: the count line draws this number,
    // while main checks the screen against the videos themselves.
    return json::write(Value(Dictionary{{"error", Dictionary{{"code", 0}}}, {"data", std::move(videos)}, {"num", 60}}));
}

std::string seriesText() {
    Array episodes;
    // Six episodes are sent though four are drawn, so picking the rows to show is part of the
    // work. Titles count down from 6 to 1 as the index falls by 7 each time, from 20130627 to
    // 20130620 and on.
    for (int i = 0; i < 6; ++i)
        episodes.emplace_back(Dictionary{{"flvid", std::to_string(6000 + i)},
                                         {"index", std::to_string(20130627 - i * 7)},
                                         {"title", "美食大冒险 第" + std::to_string(6 - i) + "期：老街的早点铺"},
                                         {"mimg", pictureAddress(i)}});
    Array sources;
    for (const char* site : {"letv.com", "sohu.com", "tudou.com"})
        sources.emplace_back(Dictionary{{"site", site}, {"id", std::string("5020@") + site}});
    Dictionary card{{"title", "美食大冒险"},
                    {"cover", pictureAddress(0)},
                    {"type", "综艺"},
                    {"site", "letv.com"},
                    {"actor", "美食家阿强 快乐的鱼"},
                    {"area", "内地"},
                    {"times", "1562000"},
                    {"vtype", "3"},
                    {"opera_id", "5020"},
                    {"opera_source", std::move(sources)},
                    {"opera_list", std::move(episodes)}};
    return json::write(
        Value(Dictionary{{"error", Dictionary{{"code", 0}}}, {"data", Array{Value(std::move(card))}}, {"num", 1}}));
}

void seedPictures() {
    auto& cache = RemoteImageLoader::sharedInstance()->memoryCache();
    for (int i = 0; i < kPictures; ++i)
        cache.setImage(Image::filled({294, 166}, 1, Color::rgb(0.3 + 0.04 * i, 0.45, 0.6)), pictureAddress(i));
}

// Keeps one window, one screen and one renderer for the whole run and feeds them the same two
// texts in every frame, so a timed frame covers handling the answers, layout and drawing but not
// building the screen.
class ResultsScreen {
public:
    ResultsScreen(std::string text, std::string series)
        : text_(std::move(text)), series_(std::move(series)), renderer_(Size{320, 568}, 2) {
        window_ = make<Window>(Rect{0, 0, 320, 568});
        screen_ = make<VQSearchViewController>();
        window_->setRootViewController(screen_);
        window_->makeKeyAndVisible();
        // The keyword must be the one the hand-made requests in frame() carry. The server setting
        // has to be in place before this call, so main sets it before constructing this object.
        screen_->searchByWord(kKeyword);  // its own requests fail on the closed port
    }
    void frame() {
        // Parsing is done inside the frame because it is part of the measured path; the baseline
        // parses the same texts in its own frame. Both texts must be valid JSON, as the results
        // are dereferenced directly.
        auto cards = json::parse(series_);
        screen_->protocolFinishWithResult(
            cards->dictionary(),
            {{"protocol", "get_search_series_videos"}, {"keyword", kKeyword}, {"start", "0"}, {"search", 1}});
        auto answer = json::parse(text_);
        screen_->protocolFinishWithResult(answer->dictionary(), {{"protocol", "get_search_videos"},
                                                                 {"keyword", kKeyword},
                                                                 {"sort", VQNormalSectionV::kAll},
                                                                 {"page", 0},
                                                                 {"search", 1}});
        // Both layouts are finished before rendering, so that the drawing shows the answers handed
        // over just above.
        window_->layoutIfNeeded();
        screen_->showTV()->layoutIfNeeded();
        renderer_.render(std::vector<std::shared_ptr<Window>>{window_});
    }
    std::size_t shown() const { return screen_->normalShowArray().size(); }
    // The card view may be null, which counts as zero cards and makes main's check fail with a
    // message instead of crashing.
    std::size_t cards() const { return screen_->importantShow() ? screen_->importantShow()->cards().size() : 0; }

private:
    std::string text_;
    std::string series_;
    std::shared_ptr<Window> window_;
    std::shared_ptr<VQSearchViewController> screen_;
    Renderer renderer_;
};

// Owns the surface and the font description for its lifetime and frees both in the destructor. It
// must not be copied, as a copy would free them a second time; main lends its single instance by
// reference.
class BarePango {
public:
    BarePango(std::string text, std::string series) : text_(std::move(text)), series_(std::move(series)) {
        // 320x568 points at scale 2 give 640x1136 pixels, the same size the renderer above draws
        // at.
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 1136);
        font_ = pango_font_description_from_string("Sans Bold 12");
    }
    ~BarePango() {
        pango_font_description_free(font_);
        cairo_surface_destroy(surface_);
    }
    void frame() {
        auto cards = json::parse(series_);
        auto answer = json::parse(text_);
        cairo_t* cr = cairo_create(surface_);
        cairo_scale(cr, 2, 2);
        // The surface is reused between frames, so it is painted white first to cover the previous
        // frame's text; the grey set afterwards is the text colour.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.36, 0.36, 0.36);
        // One layout serves every string of the frame: the font is set once, and show replaces the
        // text and width each time.
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, font_);
        auto show = [&](const std::string& text, double x, double y, double width) {
            pango_layout_set_text(layout, text.c_str(), -1);
            // Pango takes widths in its own units, so a width in points is multiplied by
            // PANGO_SCALE. The width is also what makes the wrap mode take effect.
            pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
            cairo_move_to(cr, x, y);
            pango_cairo_show_layout(cr, layout);
        };
        // This refers into the parsed cards, which must stay alive until the episodes are drawn.
        // front() needs a non-empty array, and seriesText() writes exactly one card.
        const Value& card = (*cards)["data"].array().front();
        show(card["title"].stringValue(), 151, 10, 160);
        show("主持：", 151, 34, 38);
        show(card["actor"].stringValue(), 189, 34, 121);
        show("地区：", 151, 52, 38);
        show(card["area"].stringValue(), 189, 52, 121);
        show("来源：", 151, 70, 38);
        show("乐视", 189, 70, 56);
        const Array& episodes = card["opera_list"].array();
        // Rows are 44 points apart, at y 100, 144, 188 and 232. A fifth would start at 276,
        // exactly where the part below the card begins.
        for (std::size_t row = 0; row < 4 && row < episodes.size(); ++row)
            show(episodes[row]["title"].stringValue(), 45, 100 + row * 44.0, 250);
        const double top = 276;  // below the card
        show("共找到 " + std::to_string((*answer)["num"].integerValue()) + " 条结果", 13, top, 300);
        const char* sorts[] = {"全部", "最热", "最新", "时长"};
        for (int i = 0; i < 4; ++i) show(sorts[i], 8 + i * 76, top + 28, 76);
        int i = 0;
        for (const Value& video : (*answer)["data"].array()) {
            // Two columns, with pairs 144 points apart. Videos 0 and 1 start at y 276 + 66 + 0 +
            // 91 = 433; videos 2 and 3 start at 577, below the 568-point page, so from there on
            // titles are laid out but leave no visible pixels.
            show(video["title"].stringValue(), i % 2 ? 165 : 8, top + 66 + (i / 2) * 144 + 91, 147);
            ++i;
        }
        g_object_unref(layout);
        cairo_destroy(cr);
    }

private:
    std::string text_;
    std::string series_;
    cairo_surface_t* surface_;
    PangoFontDescription* font_;
};

}  // namespace

int main() {
    // The process id keeps runs at the same time from sharing a home folder.
    std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tavo-bench-search-" + std::to_string(::getpid()));
    paths::setHome(home);
    Screen::setHeight(568);
    Config::shared().set("server", "http://127.0.0.1:9");
    seedPictures();
    {
        const std::string text = answerText();
        const std::string series = seriesText();
        ResultsScreen screen(text, series);
        BarePango pango(text, series);
        // This untimed frame gives the check below something to count. Without that check, a
        // screen that ignored the answers would be timed as a very fast one.
        screen.frame();
        if (screen.shown() != kVideos || screen.cards() != 1) {
            std::fprintf(stderr, "search: the screen shows %zu videos and %zu cards, not %d and 1\n", screen.shown(),
                         screen.cards(), kVideos);
            return 1;
        }
        // The medians come back in the order of the two callables, so swapping the lambdas would
        // invert the ratio.
        auto [ours, baseline] = bench::interleavedMedians([&] { screen.frame(); }, [&] { pango.frame(); }, 10, 5, 30);
        std::printf("answer to results drawn: %.3f ms\n", ours);
        std::printf("parse and bare pango: %.3f ms\n", baseline);
        std::printf("search ours=%.3f baseline=%.3f ratio=%.3f unit=ms\n", ours, baseline, ours / baseline);
    }
    // The block above has ended, so the screen and its window are already destroyed when the run
    // loop is reset and the home folder removed.
    RunLoop::main().reset();
    std::error_code error;
    // The overload with an error code does not throw when the removal fails, so a leftover folder
    // does not fail a finished run.
    std::filesystem::remove_all(home, error);
    return 0;
}
