#pragma once
// A web page in a scroll view: loaded over the HTTP layer, laid out and drawn by litehtml
// through the cairo container, with the page history, the page's title and its links.
//
// Loading: loadRequest asks the delegate whether to start, then fetches the page; when it
// arrives it is parsed, laid out at the view's width and drawn, and the delegate hears
// did-finish (the page's pictures keep arriving after that, decoded off the main thread
// for the view's width, each one laying the page out again: WebPagePictures). A page's
// text is read in the encoding browsers would read it in (WebPageCharset), bytes invalid
// in it as U+FFFD. A failure, a stop or a newer load ends the load with did-fail. Only http
// and https are opened, for pages and for links alike; any other address fails at once
// with kWebErrorUnsupportedScheme and nothing is fetched. Scripts are never run: the only
// "script" answered is "document.title". Outside style sheets are not fetched. A page that
// would cost more than WebPageScan allows (elements, nesting, text ...) is not built, and one
// whose built tree would cost more to lay out or draw than WebLayoutCost allows (floats,
// nested tables, z-index values) is dropped before its first layout, its pictures unfetched:
// either way its load fails with kWebErrorTooCostly and the page shown stays.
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

namespace litehtml {
class document;
}

namespace platform {

class HtmlContainer;
class HttpRequest;
class WebPagePictures;
class WebView;

inline constexpr const char* kWebErrorDomain = "WebViewErrorDomain";
inline constexpr int kWebErrorUnsupportedScheme = 101;   // not http or https
inline constexpr int kWebErrorUnsupportedContent = 102;  // not a page, or one litehtml cannot read
inline constexpr int kWebErrorCancelled = 103;           // stopped, or replaced by a newer load
inline constexpr int kWebErrorTransfer = 104;            // the transfer failed; message says how
inline constexpr int kWebErrorTooCostly = 105;           // laying the page out would cost too much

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
    bool isLoading() const { return request_ != nullptr; }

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
    // Follows the link under a point of the view (what a tap does); false when none.
    bool followLinkAt(Point point);

    void setFrame(const Rect& frame) override;
    void draw(GraphicsContext& context, const Rect& rect) override;

protected:
    void assembleSubviews() override;

private:
    void navigate(const std::string& url, WebViewNavigationType type, int historyOffset);
    void pageArrived(const std::shared_ptr<HttpRequest>& request);
    void pageFailed(Error error);
    // Builds the page and shows it in place of the one shown; false (and did-fail) when it
    // would cost too much to build or to lay out.
    bool showPage(const std::string& url, const std::string& page);
    void refuseCostlyPage(const std::string& excess);
    void dropPictures();
    void layoutPage();
    void scheduleLayout();
    double zoom() const;

    std::weak_ptr<WebViewDelegate> webDelegate_;
    WebHistory history_;
    std::shared_ptr<HttpRequest> request_;  // the page on its way
    WebViewNavigationType pendingType_ = WebViewNavigationType::Other;
    int pendingOffset_ = 0;  // the history move a back or forward load makes
    std::string pageUrl_;
    // The document draws through the container: the container outlives it.
    std::unique_ptr<HtmlContainer> container_;
    std::shared_ptr<litehtml::document> document_;
    std::shared_ptr<WebPagePictures> pictures_;  // of the shown page
    bool layoutScheduled_ = false;
    bool scalesPageToFit_ = false;
    bool allowsInlineMediaPlayback_ = false;
    bool mediaPlaybackRequiresUserAction_ = true;
    bool mediaPlaybackAllowsAirPlay_ = true;
};

}  // namespace platform
