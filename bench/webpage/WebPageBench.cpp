// Loading and drawing the stand-in site's 200 KB article in the web view at scale 2: the
// page fetched over loopback HTTP, decoded, handed to its page engine's process, parsed and
// laid out there at 320 points, the pieces around the first screen drawn there and handed
// back, and a 640 × 1136 frame drawn from them by the renderer, through the view tree. The baseline is litehtml's
// own work on the same document in the same run: parse, lay out at 320 and draw the same
// first screen into a cairo surface at scale 2, from memory, with the same container. The
// median of several runs counts for each.

#include <cairo.h>
#include <httplib.h>
#include <litehtml/litehtml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/webpage/HtmlContainer.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/webpage/WebStyleSheet.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "platform/webpage/PageProcess.h"
#include "server/services/WebPages.h"

using namespace platform;

namespace {

constexpr int kRuns = 9;
constexpr double kScale = 2;

using Milliseconds = std::chrono::duration<double, std::milli>;

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

struct Finished : WebViewDelegate {
    void webViewDidFinishLoad(WebView&) override { done = true; }
    void webViewDidFailLoadWithError(WebView&, const Error& error) override {
        std::fprintf(stderr, "load failed: %s\n", error.message.c_str());
        done = failed = true;
    }
    bool done = false;
    bool failed = false;
};

// Of ours, the part until the page is laid out (the rest is the pieces drawn and the frame).
std::vector<double> untilLaidOut;

// Ours: request to drawn frame (once what shows is drawn; the pieces around it come after),
// in one web view, as a browser screen loads page after page (each in an engine of its own,
// started while the one before showed).
struct Browser {
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 320, 568});
    std::shared_ptr<WebView> web = make<WebView>(Rect{0, 0, 320, 568});
    std::shared_ptr<Finished> finished = std::make_shared<Finished>();
    Renderer renderer{Size{320, 568}, kScale};

    Browser() {
        window->setBackgroundColor(Color::whiteColor());
        window->addSubview(web);
        web->setWebDelegate(finished);
    }

    double loadAndDraw(const std::string& url) {
        *finished = Finished();
        std::vector<std::shared_ptr<Window>> windows{window};
        auto start = std::chrono::steady_clock::now();
        web->loadRequest(url);
        RunLoop::main().runUntil([&] { return finished->done; }, 30);
        untilLaidOut.push_back(Milliseconds(std::chrono::steady_clock::now() - start).count());
        RunLoop::main().runUntil([this] { return web->isDrawnWhereShown(); }, 30);
        renderer.render(windows);
        double ms = Milliseconds(std::chrono::steady_clock::now() - start).count();
        RunLoop::main().runUntil([] { return PageProcess::busyCount() == 0; }, 30);
        if (finished->failed || web->contentSize().height < 10000)
            std::fprintf(stderr, "the article did not lay out\n");
        return ms;
    }
};

// Baseline: litehtml on the document in memory.
double litehtmlAlone(const std::string& html) {
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(webDefaultStyleSheet());
        return made;
    }();
    auto start = std::chrono::steady_clock::now();
    HtmlContainer container({}, 320, 568);
    auto document = litehtml::document::createFromUTF8(html.c_str(), &container, &context);
    document->render(320);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(320 * kScale), int(568 * kScale));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    litehtml::position clip(0, 0, 320, 568);
    document->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
    cairo_surface_flush(surface);
    double ms = Milliseconds(std::chrono::steady_clock::now() - start).count();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ms;
}

}  // namespace

int main() {
    Clock::installSystem();
    Screen::setHeight(568);
    const std::string& article = server::WebPages::articleHtml();
    httplib::Server http;
    // As the stand-in server answers: a body written after its headers does not wait for
    // their acknowledgement.
    http.set_tcp_nodelay(true);
    http.Get(server::WebPages::kArticlePath, [&](const httplib::Request&, httplib::Response& response) {
        // With no type named, as a page may come: the HTTP library would otherwise compress
        // the 200 KB for each answer (some 20 ms of this process's time, the server's work,
        // not the web view's); the web view reads an answer of no type as HTML.
        response.set_content(article, "");
    });
    int port = http.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::yield();
    std::string url = "http://127.0.0.1:" + std::to_string(port) + server::WebPages::kArticlePath;

    // One of each first: the fonts and the connection.
    Browser browser;
    browser.loadAndDraw(url);
    litehtmlAlone(article);
    std::vector<double> ours, baseline;
    for (int i = 0; i < kRuns; ++i) {
        baseline.push_back(litehtmlAlone(article));
        ours.push_back(browser.loadAndDraw(url));
    }
    http.stop();
    serving.join();
    RunLoop::main().reset();

    double o = median(ours), b = median(baseline);
    std::printf("article: %zu bytes\n", article.size());
    std::printf("web view, loaded over HTTP and drawn: %.2f ms (median of %d; laid out after %.2f ms)\n", o, kRuns,
                median(untilLaidOut));
    std::printf("litehtml alone, from memory: %.2f ms (median of %d)\n", b, kRuns);
    std::printf("webpage ours=%.3f baseline=%.3f ratio=%.3f unit=ms\n", o, b, o / b);
    return 0;
}
