// The web view against a real loopback server: loading, the title, links, history,
// reload and stop, pictures through the network, and the addresses it refuses.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/webpage/WebPageScan.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "platform/webpage/PageProcess.h"
#include "tests/support/Gate.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RealTimeWait.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TransfersSettled.h"

namespace {

using namespace platform;
using tavo::testing::LoopbackServer;

struct Recorder : WebViewDelegate {
    bool webViewShouldStartLoadWithRequest(WebView&, const std::string& url, WebViewNavigationType type) override {
        asked.push_back(url);
        types.push_back(type);
        return allow;
    }
    void webViewDidStartLoad(WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(WebView&) override { events.push_back("finish"); }
    void webViewDidFailLoadWithError(WebView&, const Error& error) override {
        events.push_back("fail");
        errors.push_back(error);
    }
    bool allow = true;
    std::vector<std::string> asked;
    std::vector<WebViewNavigationType> types;
    std::vector<std::string> events;
    std::vector<Error> errors;
};

std::string page(const std::string& title, const std::string& body) {
    return "<html><head><title>" + title + "</title></head><body style=\"margin:0\">" + body + "</body></html>";
}

// A link filling the top 100 points of the page.
std::string bigLink(const std::string& href, const std::string& text) {
    return "<a href=\"" + href + "\" style=\"display:block;height:100px\">" + text + "</a>";
}

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::install(std::make_shared<ManualClock>());
        RunLoop::main().reset();
        Screen::setHeight(568);
        window = make<Window>();
        window->makeKeyAndVisible();
        web = make<WebView>(Rect{0, 0, 320, 480});
        window->addSubview(web);
        recorder = std::make_shared<Recorder>();
        web->setWebDelegate(recorder);
        serve("/a", page("第一页", bigLink("/b", "下一页")));
        serve("/b", page("第二页", bigLink("/c", "再下一页")));
        serve("/c", page("第三页", "<p>完</p>"));
    }
    void TearDown() override {
        web.reset();
        window.reset();
        RunLoop::main().reset();
        platform::testing::resetWorld();
    }
    void serve(const std::string& path, const std::string& html, const std::string& type = "text/html; charset=utf-8") {
        http.server.Get(path, [this, html, type](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.set_content(html, type);
        });
    }
    // Waits for the load to end one way or the other.
    bool settled(std::size_t events) {
        return RunLoop::main().runUntil([&] { return recorder->events.size() >= events && !web->isLoading(); },
                                        tavo::testing::kRealTimeFailSafe);
    }
    void load(const std::string& path) {
        std::size_t before = recorder->events.size();
        web->loadRequest(http.url(path));
        ASSERT_TRUE(settled(before + 2)) << path;
    }
    void tapLink() {
        std::size_t before = recorder->events.size();
        ASSERT_TRUE(web->followLinkAt({40, 40}));
        ASSERT_TRUE(settled(before + 2));
    }

    LoopbackServer http;
    std::atomic<int> requests{0};
    std::shared_ptr<Window> window;
    std::shared_ptr<WebView> web;
    std::shared_ptr<Recorder> recorder;
};

TEST_F(WebViewTest, APageLoadsLaysOutAndGivesItsTitleToTheOnlyScriptAnswered) {
    load("/a");
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(recorder->asked, std::vector<std::string>{http.url("/a")});
    EXPECT_EQ(recorder->types.front(), WebViewNavigationType::Other);
    EXPECT_EQ(web->title(), "第一页");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "第一页");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("alert(document.cookie)"), "");
    EXPECT_EQ(web->pageUrl(), http.url("/a"));
    EXPECT_GE(web->contentSize().height, 100);
    EXPECT_FALSE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());
}

TEST_F(WebViewTest, LinksBackAndForwardFollowTheHistory) {
    load("/a");
    tapLink();
    EXPECT_EQ(web->title(), "第二页");
    EXPECT_EQ(recorder->types.back(), WebViewNavigationType::LinkClicked);
    EXPECT_TRUE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());

    web->goBack();
    ASSERT_TRUE(settled(6));
    EXPECT_EQ(web->title(), "第一页");
    EXPECT_EQ(recorder->types.back(), WebViewNavigationType::BackForward);
    EXPECT_FALSE(web->canGoBack());
    EXPECT_TRUE(web->canGoForward());

    web->goForward();
    ASSERT_TRUE(settled(8));
    EXPECT_EQ(web->title(), "第二页");
    EXPECT_TRUE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());

    // A new page from the middle of the history drops what lay ahead.
    web->goBack();
    ASSERT_TRUE(settled(10));
    load("/c");
    EXPECT_EQ(web->title(), "第三页");
    EXPECT_TRUE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());
}

TEST_F(WebViewTest, ReloadLoadsTheSamePageAgainWithoutANewHistoryEntry) {
    load("/a");
    tapLink();
    int before = requests;
    web->reload();
    ASSERT_TRUE(settled(6));
    EXPECT_EQ(requests, before + 1);
    EXPECT_EQ(recorder->types.back(), WebViewNavigationType::Reload);
    EXPECT_EQ(web->title(), "第二页");
    web->goBack();
    ASSERT_TRUE(settled(8));
    EXPECT_EQ(web->title(), "第一页");
    EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, StopEndsTheLoadAsCancelledAndKeepsThePageShown) {
    // The slow page's answer waits until the load is stopped. The handler holds the gate: on
    // a loaded machine the cancelled request may reach it only after the test has ended.
    auto answer = std::make_shared<tavo::testing::Gate>();
    http.server.Get("/slow", [answer](const httplib::Request&, httplib::Response& response) {
        answer->hold();
        response.set_content(page("慢", ""), "text/html");
    });
    load("/a");
    web->loadRequest(http.url("/slow"));
    EXPECT_TRUE(web->isLoading());
    web->stopLoading();
    answer->release();
    EXPECT_FALSE(web->isLoading());
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors.back().code, kWebErrorCancelled);
    tavo::testing::settleTransfers();
    EXPECT_EQ(web->title(), "第一页");
    EXPECT_EQ(recorder->events.back(), "fail");
}

TEST_F(WebViewTest, OnlyHttpAndHttpsAddressesAreOpened) {
    const std::vector<std::string> refused{
        "javascript:alert(1)",
        "file:///etc/passwd",
        "ftp://127.0.0.1/a",
        "data:text/html,<b>x</b>",
        "about:blank",
        "",
        "http://",
        "com.TavoVideo://type=camera_topic&topic_id=1",
        "HTTP:/a",
    };
    for (const auto& address : refused) {
        recorder->errors.clear();
        web->loadRequest(address);
        ASSERT_EQ(recorder->errors.size(), 1u) << address;
        EXPECT_EQ(recorder->errors.back().code, kWebErrorUnsupportedScheme) << address;
        EXPECT_FALSE(web->isLoading()) << address;
    }
    EXPECT_TRUE(recorder->asked.empty());
    EXPECT_EQ(requests, 0);
    EXPECT_TRUE(WebView::isWebAddress("HTTPS://example.test/x"));
}

TEST_F(WebViewTest, ALinkToAnotherSchemeIsNotFollowed) {
    serve("/script-link", page("链接", bigLink("javascript:document.title='x'", "脚本")));
    load("/script-link");
    int before = requests;
    EXPECT_TRUE(web->followLinkAt({40, 40}));
    RunLoop::main().runUntil([&] { return recorder->errors.size() == 1; }, tavo::testing::kRealTimeFailSafe);
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors.back().code, kWebErrorUnsupportedScheme);
    EXPECT_EQ(requests, before);
    EXPECT_EQ(web->title(), "链接");
}

TEST_F(WebViewTest, ScriptsInThePageAreNeverRun) {
    serve("/script", page("原标题", "<script>document.title='改过';</script><p>正文</p>"));
    load("/script");
    EXPECT_EQ(web->title(), "原标题");
}

TEST_F(WebViewTest, ARefusedStartFetchesNothing) {
    recorder->allow = false;
    web->loadRequest(http.url("/a"));
    EXPECT_FALSE(web->isLoading());
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(requests, 0);
}

TEST_F(WebViewTest, SomethingThatIsNotAPageFailsAndLeavesTheShownPage) {
    serve("/picture.png", "\x89PNG", "image/png");
    load("/a");
    std::size_t before = recorder->events.size();
    web->loadRequest(http.url("/picture.png"));
    ASSERT_TRUE(settled(before + 2));
    ASSERT_FALSE(recorder->errors.empty());
    EXPECT_EQ(recorder->errors.back().code, kWebErrorUnsupportedContent);
    EXPECT_EQ(web->title(), "第一页");
    EXPECT_FALSE(web->canGoBack());
}

// Pages small enough that without the bound litehtml still ends within a few seconds: some
// refused before they are built, some once built, before their first layout. The parser keeps
// the first of two attributes of one name, so a second style attribute hides nothing from
// the count of what the built page floats, nests in tables or stacks.
TEST_F(WebViewTest, APageTooDearToLayOutFailsAndLeavesTheShownPage) {
    std::string elements, nesting, floats, tables, zIndexes;
    for (int i = 0; i < 30'000; ++i) elements += "<b></b>";
    for (int i = 0; i < 40; ++i) nesting += "<div>";
    for (int i = 0; i < 900; ++i) floats += "<p style=\"float:left;width:300px\" style>x</p>";
    for (int i = 0; i < 13; ++i) tables += "<div style=\"display:table\" style>x ";
    for (int i = 0; i < 1100; ++i)
        zIndexes += "<p style=\"position:absolute;z-index:" + std::to_string(i) + "\" style>x</p>";
    for (int i = 0; i < 10'000; ++i) zIndexes += "a ";
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"/elements", page("重", elements), "elements"},
        // Each nested div tries every chain of six of its ancestors for a p at the left end.
        {"/selectors", page("重", "<style>p div div div div div div{color:red}</style>" + nesting), "selector tests"},
        {"/floats", page("重", floats), "floats to place"},
        {"/tables", page("重", tables), "levels of tables"},
        {"/z-indexes", page("重", zIndexes), "z-index values"},
    };
    for (const auto& [path, heavy, over] : cases) {
        SCOPED_TRACE(path);
        serve(path, heavy);
        load("/a");
        bool couldGoBack = web->canGoBack();
        std::size_t before = recorder->events.size();
        std::size_t errors = recorder->errors.size();
        web->loadRequest(http.url(path));
        ASSERT_TRUE(settled(before + 2));
        EXPECT_EQ(recorder->errors.size(), errors + 1);
        if (recorder->errors.size() == errors + 1) {
            EXPECT_EQ(recorder->errors.back().code, kWebErrorTooCostly);
            EXPECT_NE(recorder->errors.back().message.find(over), std::string::npos) << recorder->errors.back().message;
        }
        EXPECT_EQ(web->title(), "第一页");
        EXPECT_EQ(web->pageUrl(), http.url("/a"));
        EXPECT_EQ(web->canGoBack(), couldGoBack);
    }
}

// litehtml's reader of media queries reads past the end of a query of "(" with nothing after
// it, and throws: the page fails to load as one that is not a page, and the app goes on.
TEST_F(WebViewTest, APageLitehtmlCannotReadFailsAndLeavesTheShownPage) {
    serve("/unreadable", page("坏", "<style>@media screen and ({p{color:red}}</style><p>x</p>"));
    load("/a");
    std::size_t before = recorder->events.size();
    EXPECT_NO_THROW({
        web->loadRequest(http.url("/unreadable"));
        ASSERT_TRUE(settled(before + 2));
    });
    ASSERT_EQ(recorder->events.size(), before + 2);
    EXPECT_EQ(recorder->events.back(), "fail");
    EXPECT_EQ(recorder->errors.back().code, kWebErrorUnsupportedContent);
    EXPECT_EQ(web->title(), "第一页");
    EXPECT_EQ(web->pageUrl(), http.url("/a"));
}

// Pages as servers send them: the charset named in the page alone, in the answer alone, in
// neither, wrongly, or with a damaged byte.
TEST_F(WebViewTest, APageIsReadInTheCharsetItNamesAsBrowsersReadIt) {
    const std::string gbkTitle = "<title>\xD6\xD0\xCE\xC4</title>";  // 中文
    const std::tuple<const char*, const char*, std::string, const char*> cases[] = {
        {"/meta-utf8", "text/html", "<html><head><meta charset=\"utf-8\"><title>中文</title></head></html>", "中文"},
        {"/meta-gbk", "text/html",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">" + gbkTitle +
             "</head></html>",
         "中文"},
        {"/answer-big5", "text/html; charset=big5", "<title>\xA4\xA4\xA4\xE5</title>", "中文"},
        {"/unlabelled", "text/html", page("中文", "<p>正文</p>"), "中文"},
        {"/unknown-charset", "text/html; charset=x-no-such", page("中文", ""), "中文"},
        {"/marked", "text/html; charset=iso-8859-1", "\xEF\xBB\xBF" + page("中文", ""), "中文"},
        {"/damaged", "text/html; charset=utf-8", page("中\xFF文", "<p>正文</p>"), "中\xEF\xBF\xBD文"},
    };
    for (const auto& [path, type, bytes, title] : cases) {
        SCOPED_TRACE(path);
        serve(path, bytes, type);
        std::size_t errors = recorder->errors.size();
        load(path);
        EXPECT_EQ(recorder->events.back(), "finish");
        EXPECT_EQ(recorder->errors.size(), errors);
        EXPECT_EQ(web->title(), title);
        EXPECT_EQ(web->pageUrl(), http.url(path));
    }
}

// Read as Latin-1, its UTF-8 text would double, and its bytes 0x80 to 0x9F would be control
// characters the parser flags: past what a page may cost.
TEST_F(WebViewTest, ALongChinesePageThatNamesItsCharsetInAMetaIsNotRefusedAsTooCostly) {
    std::string paragraph = "<p>";
    for (int i = 0; i < 20; ++i) paragraph += "频道每天都有新的内容。";
    paragraph += "</p>";
    std::string body;
    while (body.size() < WebPageScan::kMaxMeasuredText * 6 / 10) body += paragraph;
    serve("/article", "<html><head><meta charset=\"utf-8\"><title>长文</title></head><body>" + body + "</body></html>",
          "text/html");
    load("/article");
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(web->title(), "长文");
    EXPECT_GT(web->contentSize().height, 1000);
}

TEST_F(WebViewTest, PicturesComeThroughTheNetworkAndAreDrawn) {
    Bytes png = Image::filled({40, 40}, 1, Color::rgb(1, 0, 0))->pngData();
    std::atomic<int> pictureRequests{0};
    http.server.Get("/pic/red.png", [&](const httplib::Request&, httplib::Response& response) {
        ++pictureRequests;
        response.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    serve("/with-picture", page("图片", "<img src=\"pic/red.png\" width=\"200\" height=\"200\">"));
    load("/with-picture");
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return pictureRequests == 1; }, tavo::testing::kRealTimeFailSafe));
    Renderer renderer(Size{320, 568}, 2);
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            renderer.render();
            Color c = renderer.snapshot()->pixel(100 * 2, 100 * 2);
            return c.red > 0.9 && c.green < 0.1;
        },
        5));
    EXPECT_EQ(pictureRequests, 1);
    http.stop();  // its handler reads this test's picture
}

// The web views of a test start the engine that acts out a hostile page's faults.
class FaultyEngine {
public:
    FaultyEngine() { ::setenv("TAVO_PAGE_ENGINE", tavo::testing::paths::kFaultyPageEngine, 1); }
    ~FaultyEngine() { ::unsetenv("TAVO_PAGE_ENGINE"); }
};

// Whatever the engine does with a page (crashes, never ends, answers what was not asked,
// floods the client with notes), the load fails as a page too dear to show does, saying why,
// the page shown before stays, and the next page shows in an engine of its own. The clock
// moves only once the engine has the page in hand, until it has spent its budget on it.
TEST_F(WebViewTest, APageWhoseEngineCrashesHangsOrGarblesFailsItsLoadAndTheNextPageShows) {
    FaultyEngine faulty;
    struct Case {
        const char* path;
        const char* fault;
        const char* why;
        bool pastDeadline;  // the clock moves once the engine has the page in hand
    };
    const Case cases[] = {
        {"/crash", "<!--crash-->", "the page engine", false},
        {"/hang", "<!--hang-->", "the page engine passed its deadline: the first layout took over 1 s", true},
        {"/garble", "<!--garble-->", "the page engine sent a broken message", false},
        {"/flood", "<!--flood-->", "the page engine sent a broken message", false},
    };
    for (const auto& [path, fault, why, pastDeadline] : cases) {
        SCOPED_TRACE(path);
        serve(path, page("坏", std::string(fault) + "<p>x</p>"));
        load("/a");
        ASSERT_TRUE(tavo::testing::settleTransfers());  // the shown page is drawn: its engine waits
        const std::size_t before = recorder->events.size();
        web->loadRequest(http.url(path));
        ASSERT_TRUE(RunLoop::main().runUntil(
            [&] {
                if (pastDeadline && PageProcess::workingCount() > 0)
                    RunLoop::main().advance(PageProcess::kRecheckSeconds);
                return recorder->events.size() >= before + 2 && !web->isLoading();
            },
            tavo::testing::kRealTimeFailSafe));
        ASSERT_EQ(recorder->events.back(), "fail");
        EXPECT_EQ(recorder->errors.back().code, kWebErrorTooCostly);
        EXPECT_NE(recorder->errors.back().message.find(why), std::string::npos) << recorder->errors.back().message;
        EXPECT_EQ(web->title(), "第一页");
        EXPECT_EQ(web->pageUrl(), http.url("/a"));
        load("/b");
        EXPECT_EQ(recorder->events.back(), "finish");
        EXPECT_EQ(web->title(), "第二页");
    }
}

// An engine that fails after its page showed takes the page with it; the next load starts a
// new engine.
TEST_F(WebViewTest, AnEngineThatCrashesOnceItsPageShowedFailsThePageAndTheNextLoadStartsAfresh) {
    FaultyEngine faulty;
    serve("/crash-on-draw", page("画", "<!--crash-on-draw--><p>x</p>"));
    load("/crash-on-draw");
    ASSERT_EQ(recorder->events, (std::vector<std::string>{"start", "finish"}));
    ASSERT_TRUE(
        RunLoop::main().runUntil([&] { return recorder->events.size() == 3; }, tavo::testing::kRealTimeFailSafe));
    EXPECT_EQ(recorder->events.back(), "fail");
    EXPECT_EQ(recorder->errors.back().code, kWebErrorTooCostly);
    EXPECT_EQ(web->title(), "");
    EXPECT_EQ(web->contentSize().height, 0);
    load("/a");
    EXPECT_EQ(recorder->events.back(), "finish");
    EXPECT_EQ(web->title(), "第一页");
}

// The engine's answers take no time on the clock: a page that costs too much once built is
// refused by what its tree counts, with no deadline passed; one past the page scan's limits,
// before it is built.
TEST_F(WebViewTest, ACostlyPageIsRefusedByItsCountsWithoutWaitingForADeadline) {
    std::string floats;
    for (int i = 0; i < 1000; ++i) floats += "<p style=\"float:left;width:300px\">x</p>";
    serve("/floats", page("重", floats));
    load("/a");
    const double start = Clock::current().monotonic();
    web->loadRequest(http.url("/floats"));
    ASSERT_TRUE(settled(4));
    EXPECT_EQ(Clock::current().monotonic(), start);
    EXPECT_EQ(recorder->errors.back().code, kWebErrorTooCostly);
    EXPECT_NE(recorder->errors.back().message.find("floats to place"), std::string::npos)
        << recorder->errors.back().message;
}

// The page is drawn in bands, each clipped to its edge: scrolled to a position between two
// pixels, where bands meet, the page's colour runs on without a lighter row between them.
TEST_F(WebViewTest, BandsMeetWithoutASeamAtAnyScrolledPosition) {
    serve("/red",
          "<html><body style=\"margin:0;background:#ff0000\"><div style=\"height:3000px\"></div></body></html>");
    load("/red");
    for (double offset : {0.0, 100.25, 100.5, 311.75}) {
        SCOPED_TRACE(offset);
        web->setContentOffset({0, offset});
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return web->isDrawnWhereShown() && PageProcess::busyCount() == 0; },
                                             tavo::testing::kRealTimeFailSafe));
        Renderer renderer(Size{320, 568}, 2);
        renderer.render();
        auto shot = renderer.snapshot();
        int lighter = 0;
        for (int y = 0; y < 480 * 2; ++y) {
            const Color c = shot->pixel(160 * 2, y);
            if (c.green > 0.02 || c.red < 0.98) ++lighter;
        }
        EXPECT_EQ(lighter, 0);
    }
}

// A page still being built when a newer load comes, or when the view goes: its engine is
// ended at once, nothing of it is heard, and the newer page shows.
TEST_F(WebViewTest, APageLeftWhileItsEngineBuildsItEndsThatEngineAndIsHeardNoMore) {
    FaultyEngine faulty;
    serve("/hang", page("慢", "<!--hang--><p>x</p>"));
    web->loadRequest(http.url("/hang"));
    ASSERT_TRUE(
        RunLoop::main().runUntil([] { return PageProcess::workingCount() == 1; }, tavo::testing::kRealTimeFailSafe));
    load("/a");
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "fail", "start", "finish"}));
    EXPECT_EQ(recorder->errors.back().code, kWebErrorCancelled);
    EXPECT_EQ(web->title(), "第一页");

    web->loadRequest(http.url("/hang"));
    ASSERT_TRUE(
        RunLoop::main().runUntil([] { return PageProcess::workingCount() == 1; }, tavo::testing::kRealTimeFailSafe));
    const std::size_t heard = recorder->events.size();
    web->removeFromSuperview();
    web.reset();
    EXPECT_EQ(PageProcess::busyCount(), 0);
    RunLoop::main().advance(10 * PageProcess::kFirstLayoutSeconds);
    ASSERT_TRUE(tavo::testing::settleTransfers());
    EXPECT_EQ(recorder->events.size(), heard);
}

}  // namespace
