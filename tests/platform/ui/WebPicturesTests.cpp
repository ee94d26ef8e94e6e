// A web page's pictures against a loopback server: decoded on the pictures' queue and not
// on the main thread, for the view's width rather than at the file's size, within the
// page's budget of pixels, and never landing on a page that has been left.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebPagePictures.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/Gate.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RealTimeWait.h"
#include "tests/support/TransfersSettled.h"

namespace {

using namespace platform;
using tavo::testing::LoopbackServer;

std::string asText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

class WebPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::install(std::make_shared<ManualClock>());
        RunLoop::main().reset();
        Screen::setHeight(568);
        http.server.Get(R"(/pic/(\w+)\.png)", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            auto found = files.find(request.matches[1]);
            if (found == files.end()) {
                response.status = 404;
                return;
            }
            ++served;
            response.set_content(asText(found->second), "image/png");
        });
    }
    void TearDown() override {
        decoding.release();
        http.stop();  // its handlers read the files, which go before it
        web.reset();
        window.reset();
        WebPagePictures::decodingQueue()->waitUntilIdle();
        RunLoop::main().reset();
        platform::testing::resetWorld();
    }

    void servePicture(const std::string& name, Bytes file) {
        std::lock_guard lock(mutex);
        files[name] = std::move(file);
    }
    void servePage(const std::string& path, const std::string& body) {
        http.server.Get(path, [body](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body style=\"margin:0\">" + body + "</body></html>", "text/html");
        });
    }
    void showWebView() {
        window = make<Window>();
        window->makeKeyAndVisible();
        web = make<WebView>(Rect{0, 0, 320, 480});
        web->setScalesPageToFit(true);
        window->addSubview(web);
    }
    // Loads the page and lets every transfer it started end and hand its answer over.
    void load(const std::string& path) {
        web->loadRequest(http.url(path));
        ASSERT_TRUE(tavo::testing::settleTransfers());
    }
    Color shownAt(Point point) {
        Renderer renderer(Size{320, 568}, 2);
        renderer.render();
        return renderer.snapshot()->pixel(int(point.x * 2), int(point.y * 2));
    }
    bool eventually(const std::function<bool()>& done) {
        return RunLoop::main().runUntil(done, tavo::testing::kRealTimeFailSafe);
    }
    // Holds the pictures' queue until `decoding` is released.
    void holdDecoding() {
        WebPagePictures::decodingQueue()->async([this] { decoding.hold(); });
    }

    LoopbackServer http;
    std::mutex mutex;  // the server's threads read the files
    std::map<std::string, Bytes> files;
    std::atomic<int> served{0};
    tavo::testing::Gate decoding;
    std::shared_ptr<Window> window;
    std::shared_ptr<WebView> web;
};

bool isRed(const Color& c) { return c.red > 0.9 && c.green < 0.1 && c.blue < 0.1; }
bool isBlue(const Color& c) { return c.blue > 0.9 && c.red < 0.1 && c.green < 0.1; }

// While the pictures' queue is held, a picture that has come is not drawn: whoever decodes
// it waits on that queue, and the main thread, free, has drawn the page without it.
TEST_F(WebPicturesTest, APictureIsDecodedOnThePicturesQueueNotOnTheMainThread) {
    servePicture("red", Image::filled({40, 40}, 1, Color::rgb(1, 0, 0))->pngData());
    servePage("/page",
              "<p style=\"margin:0;height:20px;background:#0000ff\"></p>"
              "<img src=\"/pic/red.png\" width=\"320\" height=\"200\">");
    showWebView();
    holdDecoding();
    load("/page");
    ASSERT_EQ(served, 1);
    RunLoop::main().drain();
    ASSERT_TRUE(isBlue(shownAt({100, 10})));  // the page is drawn
    EXPECT_FALSE(isRed(shownAt({100, 100})));
    decoding.release();
    EXPECT_TRUE(eventually([&] { return isRed(shownAt({100, 100})); }));
}

// A 2000-pixel picture in a view 320 points wide at a scale of 2 is decoded 640 pixels wide,
// laid out at its own size (the view fits the page to its width) and drawn across the view.
TEST_F(WebPicturesTest, APictureIsDecodedForTheViewsWidthAndLaidOutAtItsOwnSize) {
    servePicture("wide", Image::filled({2000, 1500}, 1, Color::rgb(0, 0, 1))->pngData());
    std::shared_ptr<Image> picture;
    auto pictures =
        make<WebPagePictures>(PictureFit::ofPoints(320, 0, 2),
                              [&](const std::string&, const std::shared_ptr<Image>& came) { picture = came; });
    pictures->request(http.url("/pic/wide.png"));
    pictures->startFetching();
    ASSERT_TRUE(eventually([&] { return picture != nullptr; }));
    EXPECT_EQ(picture->pixelWidth(), 640);
    EXPECT_EQ(picture->pixelHeight(), 480);
    EXPECT_EQ(picture->size().width, 2000);

    servePage("/wide", "<img src=\"/pic/wide.png\">");
    showWebView();
    load("/wide");
    ASSERT_TRUE(eventually([&] { return isBlue(shownAt({310, 200})); }));
    EXPECT_NEAR(web->contentSize().height, 240, 2);  // 1500 points at 320 / 2000
}

// Each picture 640 × 8192 pixels, the view's width: three fit in the page's pixels, the
// fourth is left out, drawn as a picture that failed to load is.
TEST_F(WebPicturesTest, APagesPicturesStayWithinItsBudgetOfPixels) {
    const PixelSize tall{640, 8192};
    static_assert(3 * 640 * 8192 <= WebPagePictures::kMaxDecodedPixels);
    static_assert(4 * 640 * 8192 > WebPagePictures::kMaxDecodedPixels);
    const Bytes file = Image::filled({double(tall.width), double(tall.height)}, 1, Color::rgb(0, 1, 0))->pngData();
    std::map<std::string, std::shared_ptr<Image>> arrived;
    auto pictures = make<WebPagePictures>(
        PictureFit::ofPoints(320, 0, 2),
        [&](const std::string& url, const std::shared_ptr<Image>& picture) { arrived[url] = picture; });
    pictures->startFetching();
    for (const char* name : {"a", "b", "c", "d"}) {
        servePicture(name, file);
        pictures->request(http.url(std::string("/pic/") + name + ".png"));
    }
    ASSERT_TRUE(eventually([&] { return served == 4; }));
    ASSERT_TRUE(tavo::testing::settleTransfers());
    WebPagePictures::decodingQueue()->waitUntilIdle();
    RunLoop::main().drain();
    EXPECT_EQ(arrived.size(), 3u);
    for (const auto& [url, picture] : arrived) EXPECT_EQ(picture->pixelWidth(), tall.width) << url;
}

// The first page's picture is still waiting to be decoded when the second page replaces it,
// naming the same address, whose file has changed since: the second page fetches and shows
// its own, and the first page's, decoded or not, never lands on it.
TEST_F(WebPicturesTest, APageLeftWhileItsPicturesWaitGivesTheNextPageNoneOfThem) {
    servePicture("shared", Image::filled({40, 40}, 1, Color::rgb(1, 0, 0))->pngData());
    servePage("/first", "<img src=\"/pic/shared.png\" width=\"320\" height=\"200\">");
    servePage("/second", "<p style=\"margin:0\"><img src=\"/pic/shared.png\" width=\"320\" height=\"200\"></p>");
    showWebView();
    holdDecoding();
    load("/first");
    servePicture("shared", Image::filled({40, 40}, 1, Color::rgb(0, 0, 1))->pngData());
    load("/second");
    ASSERT_EQ(served, 2);
    decoding.release();
    ASSERT_TRUE(eventually([&] { return isBlue(shownAt({100, 100})); }));
    WebPagePictures::decodingQueue()->waitUntilIdle();
    RunLoop::main().drain();
    EXPECT_TRUE(isBlue(shownAt({100, 100})));
    EXPECT_EQ(web->pageUrl(), http.url("/second"));
}

// A page past the floats' limit is refused once litehtml has built it, after it named its
// picture: that picture is never fetched. The shown page's own picture, still waiting to be
// decoded then, lands on it afterwards; and once the view has gone, a picture decoded for
// it lands nowhere.
TEST_F(WebPicturesTest, APageRefusedOnceBuiltFetchesNoneOfItsPicturesAndLeavesTheShownPagesOwn) {
    servePicture("red", Image::filled({40, 40}, 1, Color::rgb(1, 0, 0))->pngData());
    servePicture("blue", Image::filled({40, 40}, 1, Color::rgb(0, 0, 1))->pngData());
    servePage("/shown", "<img src=\"/pic/red.png\" width=\"320\" height=\"200\">");
    std::string floats = "<img src=\"/pic/blue.png\" width=\"320\" height=\"200\">";
    for (int i = 0; i < 900; ++i) floats += "<p style=\"float:left;width:300px\">x</p>";
    servePage("/floats", floats);
    showWebView();
    holdDecoding();
    load("/shown");
    ASSERT_EQ(served, 1);
    load("/floats");
    EXPECT_EQ(served, 1);
    ASSERT_EQ(web->pageUrl(), http.url("/shown"));
    decoding.release();
    ASSERT_TRUE(eventually([&] { return isRed(shownAt({100, 100})); }));

    servePicture("green", Image::filled({40, 40}, 1, Color::rgb(0, 1, 0))->pngData());
    servePage("/green", "<img src=\"/pic/green.png\" width=\"320\" height=\"200\">");
    holdDecoding();
    load("/green");
    ASSERT_EQ(served, 2);
    web->removeFromSuperview();
    web.reset();
    decoding.release();
    WebPagePictures::decodingQueue()->waitUntilIdle();
    RunLoop::main().drain();
    EXPECT_EQ(WebPagePictures::decodingCount(), 0);
}

}  // namespace
