// Laying out and drawing 100 comment rows' texts at scale 2, as the comment lists do:
// each coded comment is parsed into styled text with placeholders, laid out in the row's
// width and drawn with its emoticon pictures painted over their placeholders. The
// baseline lays out and draws the same texts, codes left as they are, as one plain pango
// layout each in the same font and width. Both run alternately in the same process; the
// median pass counts. A last block times the hostile comment texts (each parsed, measured
// and laid out), which must each stay well under a frame's budget of the main thread.

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/detail/CTView.h"
#include "app/detail/CommentRows.h"
#include "app/detail/Emoticons.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/TextLayout.h"

using namespace platform;
using namespace tavo;

namespace {

constexpr double kWidth = 284;
constexpr int kRows = 100;
constexpr int kPasses = 41;

const char* const kWords[] = {"这个视频", "真的很好看", "哈哈", "楼主加油",     "第一次来", "支持一下",
                              "太搞笑了", "nice",       "666",  "已经看了三遍", "求更新",   "背景音乐叫什么"};

std::vector<std::string> comments() {
    std::vector<std::string> out;
    const auto& faces = Emoticons::entries();
    unsigned seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int i = 0; i < kRows; ++i) {
        std::string text;
        int pieces = 2 + int(next() % 12);
        for (int p = 0; p < pieces; ++p) {
            text += kWords[next() % 12];
            if (next() % 3 == 0) {
                const std::string& face = faces[next() % faces.size()];
                text += Emoticons::codeFor(face.substr(0, face.size() - 4));
            }
        }
        out.push_back(text);
    }
    return out;
}

double ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

cairo_t* page(cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 2, 2);
    return cr;
}

double richPass(const std::vector<std::string>& texts, cairo_surface_t* surface) {
    auto t0 = std::chrono::steady_clock::now();
    cairo_t* cr = page(surface);
    GraphicsContext context(cr);
    for (const auto& text : texts) {
        DisplayText display = CommentRows::paraseFace(Value(text));
        Size size = AttributedTextLayout::suggestedSize(*display.attr, {kWidth, 800});
        auto view = make<CTView>(Rect{0, 0, kWidth, size.height});
        view->setAttString(display, true);
        view->draw(context, view->bounds());
    }
    cairo_destroy(cr);
    return ms(t0);
}

double plainPass(const std::vector<std::string>& texts, cairo_surface_t* surface) {
    auto t0 = std::chrono::steady_clock::now();
    cairo_t* cr = page(surface);
    for (const auto& text : texts) {
        TextLayout layout;
        layout.setText(text);
        layout.setFont(Font::boldSystemFont(12));
        layout.setWidth(kWidth);
        layout.setLineBreakMode(LineBreakMode::CharWrap);
        layout.size();
        layout.draw(cr, {0, 0}, Color::rgb255(74, 74, 74));
    }
    cairo_destroy(cr);
    return ms(t0);
}

void hostile() {
    std::string codes, unclosed, cjk;
    for (int i = 0; i < 10000; ++i) codes += "[`x_awesome`]";
    for (int i = 0; i < 25000; ++i) unclosed += "[`x_";
    for (int i = 0; i < 100000; ++i) cjk += "评";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {{"100,000 characters", std::string(100000, 'a')},
                 {"100,000 CJK characters", cjk},
                 {"10,000 codes", codes},
                 {"25,000 unclosed codes", unclosed},
                 {"path in a code", "[`x_../../../../etc/passwd`]"},
                 {"lone surrogate",
                  "a\xED\xA0\x80"
                  "b[`x_up`]"}};
    double worst = 0;
    for (const auto& c : cases) {
        auto t0 = std::chrono::steady_clock::now();
        DisplayText display = CommentRows::paraseFace(Value(c.text));
        CommentListCell::heightOfCell(CommentRows::contentOfString(Value(c.text)));
        AttributedTextLayout layout(*display.attr, {kWidth, 800});
        double took = ms(t0);
        worst = std::max(worst, took);
        std::printf("hostile %-24s %.2f ms\n", c.name, took);
    }
    std::printf("hostile worst %.2f ms (budget 50 ms)\n", worst);
}

}  // namespace

int main() {
    auto texts = comments();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth * 2), 1600);
    richPass(texts, surface);  // fonts, pictures and the compiled rule
    plainPass(texts, surface);
    std::vector<double> rich, plain;
    for (int i = 0; i < kPasses; ++i) {
        rich.push_back(richPass(texts, surface));
        plain.push_back(plainPass(texts, surface));
    }
    cairo_surface_destroy(surface);
    double ours = median(rich), baseline = median(plain);
    std::printf("%d rows with emoticons: %.3f ms per pass (median of %d)\n", kRows, ours, kPasses);
    std::printf("%d plain layouts: %.3f ms per pass (median of %d)\n", kRows, baseline, kPasses);
    hostile();
    std::printf("richtext ours=%.3f baseline=%.3f ratio=%.3f unit=ms\n", ours, baseline, ours / baseline);
    RunLoop::main().reset();
    return 0;
}
