#include "platform/ui/WebView.h"

#include <litehtml/litehtml.h>
#include <litehtml/url.h>

#include <algorithm>
#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Image.h"
#include "platform/net/HttpRequest.h"
#include "platform/webpage/HtmlContainer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/webpage/WebDocument.h"
#include "platform/webpage/WebLayoutCost.h"
#include "platform/ui/WebPageCharset.h"
#include "platform/ui/WebPagePictures.h"
#include "platform/webpage/WebPageScan.h"

namespace platform {

namespace {

constexpr const char* kLogArea = "web";

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The media type of a Content-Type header, lowercase, without its parameters.
std::string mediaType(const std::string& contentType) {
    std::string type = lowercase(contentType.substr(0, contentType.find(';')));
    type.erase(0, type.find_first_not_of(" \t"));
    type.erase(type.find_last_not_of(" \t") + 1);
    return type;
}

Error webError(int code, std::string message) { return Error{kWebErrorDomain, code, std::move(message)}; }

}  // namespace

WebView::WebView() = default;
WebView::WebView(const Rect& frame) : ScrollView(frame) {}

WebView::~WebView() {
    if (request_) request_->cancel();
    dropPictures();
    document_.reset();  // before its container
}

void WebView::assembleSubviews() {
    ScrollView::assembleSubviews();
    addGestureRecognizer(make<TapGestureRecognizer>([weak = weakFromThis<WebView>()](GestureRecognizer& tap) {
        auto self = weak.lock();
        if (self && tap.state() == GestureState::Ended) self->followLinkAt(tap.locationInView(self.get()));
    }));
}

bool WebView::isWebAddress(const std::string& url) {
    litehtml::url parsed(url);
    std::string scheme = lowercase(parsed.scheme());
    return (scheme == "http" || scheme == "https") && !parsed.authority().empty();
}

std::string WebView::title() const { return container_ ? container_->caption() : std::string(); }

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) const {
    std::string trimmed = script;
    trimmed.erase(0, trimmed.find_first_not_of(" \t;"));
    trimmed.erase(trimmed.find_last_not_of(" \t;") + 1);
    return trimmed == "document.title" ? title() : std::string();
}

void WebView::setScalesPageToFit(bool scales) {
    scalesPageToFit_ = scales;
    layoutPage();
}

void WebView::loadRequest(const std::string& url) { navigate(url, WebViewNavigationType::Other, 0); }

void WebView::reload() {
    if (auto current = history_.current()) navigate(*current, WebViewNavigationType::Reload, 0);
}

void WebView::goBack() {
    if (auto entry = history_.entryAt(-1)) navigate(*entry, WebViewNavigationType::BackForward, -1);
}

void WebView::goForward() {
    if (auto entry = history_.entryAt(1)) navigate(*entry, WebViewNavigationType::BackForward, 1);
}

void WebView::stopLoading() {
    if (!request_) return;
    request_->cancel();
    request_.reset();
    pageFailed(webError(kWebErrorCancelled, "the load was stopped"));
}

void WebView::navigate(const std::string& url, WebViewNavigationType type, int historyOffset) {
    auto delegate = webDelegate();
    if (!isWebAddress(url)) {
        // Only the web's own addresses open here; no other scheme reaches any handler.
        logWarning(kLogArea, "not opened: the address is not an http or https page");
        if (delegate)
            delegate->webViewDidFailLoadWithError(
                *this, webError(kWebErrorUnsupportedScheme, "only http and https pages open"));
        return;
    }
    if (delegate && !delegate->webViewShouldStartLoadWithRequest(*this, url, type)) return;
    stopLoading();

    pendingType_ = type;
    pendingOffset_ = historyOffset;
    request_ = HttpRequest::withUrl(url);
    request_->addRequestHeader("Accept", "text/html,application/xhtml+xml,text/plain;q=0.9");
    request_->setMaximumResponseBytes(kMaxPageBytes);
    auto weak = weakFromThis<WebView>();
    request_->setCompletionBlock([weak](const std::shared_ptr<HttpRequest>& request) {
        if (auto self = weak.lock(); self && self->request_ == request) self->pageArrived(request);
    });
    request_->setFailedBlock([weak](const std::shared_ptr<HttpRequest>& request) {
        auto self = weak.lock();
        if (!self || self->request_ != request) return;
        self->request_.reset();
        std::string reason = request->error() ? request->error()->description() : std::string("the transfer failed");
        self->pageFailed(webError(kWebErrorTransfer, reason));
    });
    request_->startAsynchronous();
    if (delegate) delegate->webViewDidStartLoad(*this);
}

void WebView::pageFailed(Error error) {
    if (auto delegate = webDelegate()) delegate->webViewDidFailLoadWithError(*this, error);
}

void WebView::pageArrived(const std::shared_ptr<HttpRequest>& request) {
    request_.reset();
    std::string type = mediaType(request->responseHeader("Content-Type"));
    bool html = type.empty() || type == "text/html" || type == "application/xhtml+xml";
    if (!html && type != "text/plain") {
        pageFailed(webError(kWebErrorUnsupportedContent, "not a page: " + type));
        return;
    }
    const Bytes& body = request->responseData();
    std::string text =
        webPageText(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()),
                    request->responseHeader("Content-Type"), html ? WebPageMarkup::Html : WebPageMarkup::PlainText);
    std::string url = request->finalUrl().empty() ? request->url() : request->finalUrl();
    if (!showPage(url, html ? text : "<pre>" + escapedMarkup(text) + "</pre>")) return;

    if (pendingType_ == WebViewNavigationType::BackForward)
        history_.move(pendingOffset_);
    else if (pendingType_ != WebViewNavigationType::Reload)
        history_.push(url);
    if (auto delegate = webDelegate()) delegate->webViewDidFinishLoad(*this);
}

void WebView::refuseCostlyPage(const std::string& excess) {
    logWarning(kLogArea, "not laid out: the page has " + excess);
    pageFailed(webError(kWebErrorTooCostly, "the page is too large to show: " + excess));
}

bool WebView::showPage(const std::string& url, const std::string& page) {
    // What parsing would cost is known only from the text; what laying out and drawing would
    // cost, from the tree built: the new page replaces the shown one only once both are
    // within their limits.
    WebPageScan scan(page);
    if (auto excess = scan.excess()) {
        refuseCostlyPage(*excess);
        return false;
    }
    auto weak = weakFromThis<WebView>();
    // Pictures are decoded for the view's width at the screen's scale: see WebPagePictures.
    const double width = bounds().width() > 0 ? bounds().width() : Screen::bounds().width();
    auto pictures = make<WebPagePictures>(PictureFit::ofPoints(width, 0, Screen::scale()), [weak] {
        if (auto self = weak.lock()) self->scheduleLayout();
    });
    HtmlContainer::PictureSource source;
    source.request = [weak = std::weak_ptr(pictures)](const std::string& picture) {
        if (auto named = weak.lock(); named && isWebAddress(picture)) named->request(picture);
    };
    source.picture = [weak = std::weak_ptr(pictures)](const std::string& picture) -> std::shared_ptr<Image> {
        auto shown = weak.lock();
        return shown ? shown->picture(picture) : nullptr;
    };
    auto container = std::make_unique<HtmlContainer>(std::move(source), bounds().width(), bounds().height());
    container->setPageUrl(url);
    auto document = buildWebDocument(scan.html(), *container);
    if (!document) {
        pageFailed(webError(kWebErrorUnsupportedContent, "the page could not be read"));
        return false;
    }
    if (auto excess = WebLayoutCost(document->root()).excess()) {
        // The document goes before its container; its pictures were named, never fetched.
        refuseCostlyPage(*excess);
        return false;
    }

    dropPictures();
    document_.reset();  // before its container
    pageUrl_ = url;
    container_ = std::move(container);
    document_ = std::move(document);
    pictures_ = std::move(pictures);
    pictures_->startFetching();
    setContentOffset({0, 0});
    layoutPage();
    return true;
}

void WebView::layoutPage() {
    layoutScheduled_ = false;
    if (!document_ || bounds().width() <= 0) {
        setContentSize({0, 0});
        setNeedsDisplay();
        return;
    }
    container_->setViewport(bounds().width(), bounds().height());
    document_->render(int(std::lround(bounds().width())));
    double scale = zoom();
    setContentSize({bounds().width(), std::ceil(document_->height() * scale)});
    setNeedsDisplay();
}

void WebView::scheduleLayout() {
    if (layoutScheduled_) return;
    layoutScheduled_ = true;
    // Pictures that arrive together lay the page out once.
    RunLoop::main().post([weak = weakFromThis<WebView>()] {
        if (auto self = weak.lock(); self && self->layoutScheduled_) self->layoutPage();
    });
}

double WebView::zoom() const {
    if (!scalesPageToFit_ || !document_ || document_->width() <= 0) return 1;
    return std::min(1.0, bounds().width() / document_->width());
}

void WebView::dropPictures() {
    pictures_.reset();
    layoutScheduled_ = false;
}

bool WebView::followLinkAt(Point point) {
    if (!document_) return false;
    double scale = zoom();
    int x = int(std::lround(point.x / scale)), y = int(std::lround(point.y / scale));
    int clientX = int(std::lround(point.x - contentOffset().x)),
        clientY = int(std::lround(point.y - contentOffset().y));
    litehtml::position::vector redraw;
    bool followed = false;
    container_->setAnchorHandler([&followed, weak = weakFromThis<WebView>()](const std::string& link) {
        followed = true;
        // After the document's own click handling has returned: the page may be replaced.
        RunLoop::main().post([weak, link] {
            if (auto self = weak.lock()) self->navigate(link, WebViewNavigationType::LinkClicked, 0);
        });
    });
    document_->on_mouse_over(x, y, clientX, clientY, redraw);
    document_->on_lbutton_down(x, y, clientX, clientY, redraw);
    document_->on_lbutton_up(x, y, clientX, clientY, redraw);
    document_->on_mouse_leave(redraw);
    container_->setAnchorHandler(nullptr);
    return followed;
}

void WebView::setFrame(const Rect& frame) {
    double oldWidth = bounds().width();
    ScrollView::setFrame(frame);
    if (document_ && bounds().width() != oldWidth) layoutPage();
}

void WebView::draw(GraphicsContext& context, const Rect&) {
    if (!document_) return;
    cairo_t* cr = context.cairo();
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    double scale = zoom();
    container_->setVisibleTop(contentOffset().y / scale);
    cairo_save(cr);
    if (scale != 1) cairo_scale(cr, scale, scale);
    litehtml::position clip(int(std::floor(x1 / scale)), int(std::floor(y1 / scale)),
                            int(std::ceil((x2 - x1) / scale)) + 1, int(std::ceil((y2 - y1) / scale)) + 1);
    document_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
    cairo_restore(cr);
}

}  // namespace platform
