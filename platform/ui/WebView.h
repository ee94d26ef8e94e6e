#pragma once
// A web page in a scroll view: fetched over the HTTP layer, built, laid out and drawn by the
// page engine, a process of its own (tavo-page, over litehtml), with the page history, the
// page's title and its links.
//
// Loading: loadRequest asks the delegate whether to start, then fetches the page; its text is
// read in the encoding browsers would read it in (WebPageCharset), bytes invalid in it as
// U+FFFD, and handed to a new engine, which builds the page and lays it out at the view's
// width; the page is shown once that answer comes, and the delegate hears did-finish. The
// page's pictures keep arriving after that: fetched and decoded here, off the main thread,
// for the view's width (WebPagePictures), and handed to the engine, each laying the page out
// again. The engine draws the page in bands, asked for as the view scrolls (WebPagePieces): the
// main thread never waits for it. A failure, a stop or a newer load ends the load with
// did-fail. Only http and https are opened, for pages, pictures and links alike; any other
// address fails at once with kWebErrorUnsupportedScheme and nothing is fetched. Scripts are
// never run: the only "script" answered is "document.title". Outside style sheets are not
// fetched.
//
// The engine runs hostile pages, so nothing it does can reach the client but its answers: a
// page that would cost too much to build or lay out (WebPageScan, WebLayoutCost, in the
// engine) is refused, and an engine that crashes, passes a request's deadline or runs out of
// its memory ends: either way the load fails with kWebErrorTooCostly, the log says which and
// why, and the page shown before stays (each page has an engine of its own, and the new one
// replaces it only once its page is built). An engine that ends after its page showed (a
// picture arriving, a piece drawn) takes its page with it: did-fail, an empty view, and the
// next load starts afresh. A page litehtml cannot read fails with kWebErrorUnsupportedContent.
//
// History: a finished load of a new page (a request or a link) becomes the current entry
// and drops the entries ahead; back and forward load their entry again and move only when
// it has arrived; reload loads the current entry again. can-go answers follow the history.
// Main thread only.

#include <memory>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebHistory.h"

namespace platform {

class HttpRequest;
class Image;
class PageMessage;
class WebView;

inline constexpr const char* kWebErrorDomain = "WebViewErrorDomain";
inline constexpr int kWebErrorUnsupportedScheme = 101;   // not http or https
inline constexpr int kWebErrorUnsupportedContent = 102;  // not a page, or one litehtml cannot read
inline constexpr int kWebErrorCancelled = 103;           // stopped, or replaced by a newer load
inline constexpr int kWebErrorTransfer = 104;            // the transfer failed; message says how
// Laying the page out would cost too much, or its engine crashed, passed a deadline or ran
// out of memory: the message says which.
inline constexpr int kWebErrorTooCostly = 105;

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// All optional.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool webViewShouldStartLoadWithRequest(WebView& webView, const std::string& url,
                                                   WebViewNavigationType type) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView& webView) {}
    virtual void webViewDidFinishLoad(WebView& webView) {}
    virtual void webViewDidFailLoadWithError(WebView& webView, const Error& error) {}
};

class WebView : public ScrollView {
    TAVO_OBJECT(WebView, ScrollView)
public:
    // The largest page kept: the pages opened here (the site's, an advertiser's) are HTML
    // of some hundred kilobytes; a longer answer fails to load as a transfer failure.
    static constexpr std::size_t kMaxPageBytes = 4 << 20;

    WebView();
    explicit WebView(const Rect& frame);
    ~WebView() override;

    void setWebDelegate(std::weak_ptr<WebViewDelegate> delegate) { webDelegate_ = std::move(delegate); }
    std::shared_ptr<WebViewDelegate> webDelegate() const { return webDelegate_.lock(); }

    void loadRequest(const std::string& url);
    void reload();
    void stopLoading();
    void goBack();
    void goForward();
    bool canGoBack() const { return history_.canGoBack(); }
    bool canGoForward() const { return history_.canGoForward(); }
    // From the start of a load until its page is shown or it failed.
    bool isLoading() const { return request_ != nullptr || building_ != nullptr; }

    // Whether what shows of the page is drawn as it is laid out now (nothing shown: true).
    bool isDrawnWhereShown() const;

    // The shown page's address and its <title> ("" before the first page).
    const std::string& pageUrl() const { return pageUrl_; }
    std::string title() const;
    // Scripts are not run: "document.title" gives the title, anything else "".
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script) const;

    // A page wider than the view is shrunk to its width.
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales);
    // Pages carry no media here; kept so that screens can say what they want.
    bool allowsInlineMediaPlayback() const { return allowsInlineMediaPlayback_; }
    void setAllowsInlineMediaPlayback(bool allows) { allowsInlineMediaPlayback_ = allows; }
    bool mediaPlaybackRequiresUserAction() const { return mediaPlaybackRequiresUserAction_; }
    void setMediaPlaybackRequiresUserAction(bool required) { mediaPlaybackRequiresUserAction_ = required; }
    bool mediaPlaybackAllowsAirPlay() const { return mediaPlaybackAllowsAirPlay_; }
    void setMediaPlaybackAllowsAirPlay(bool allows) { mediaPlaybackAllowsAirPlay_ = allows; }

    // Whether the address is one the view opens (http or https, with a host).
    static bool isWebAddress(const std::string& url);
    // A tap at a point of the view: the page is asked for the link under it, which is followed
    // when the answer comes. False when no page is shown to ask.
    bool followLinkAt(Point point);

    void setFrame(const Rect& frame) override;
    void draw(GraphicsContext& context, const Rect& rect) override;

protected:
    void assembleSubviews() override;
    void didScroll() override;

private:
    class Page;

    void navigate(const std::string& url, WebViewNavigationType type, int historyOffset);
    void pageArrived(const std::shared_ptr<HttpRequest>& request);
    void pageFailed(Error error);
    // Hands the page's text to a new engine, which builds it; shown once built.
    void buildPage(const std::string& url, const std::string& text);
    void pageBuilt(const PageMessage& answer);
    void buildFailed(const std::string& why);
    void shownPageEnded(const std::string& why);
    void pictureArrived(const std::string& url, const std::shared_ptr<Image>& picture);
    void layoutPage();
    void scheduleLayout();
    void laidOut(const PageMessage& answer);
    // The content's size and the bands' look after a layout, a zoom or a frame change.
    void showContent();
    // Asks the engine for the bands around what shows that it has not drawn for this look.
    void askForPieces();
    double zoom() const;

    std::weak_ptr<WebViewDelegate> webDelegate_;
    WebHistory history_;
    std::shared_ptr<HttpRequest> request_;  // the page on its way
    WebViewNavigationType pendingType_ = WebViewNavigationType::Other;
    int pendingOffset_ = 0;  // the history move a back or forward load makes
    std::string pageUrl_;
    std::unique_ptr<Page> building_;  // the page its engine is building
    std::unique_ptr<Page> shown_;
    bool layoutScheduled_ = false;
    bool scalesPageToFit_ = false;
    bool allowsInlineMediaPlayback_ = false;
    bool mediaPlaybackRequiresUserAction_ = true;
    bool mediaPlaybackAllowsAirPlay_ = true;
};

}  // namespace platform
