/*
 * Carries a page from address to screen, then keeps it in step with scrolling, resizing and taps.
 * A load passes through three holders: request_ while the bytes are fetched, building_ while a new
 * engine lays the page out, and shown_ once pageBuilt accepts the answer. Blocks that wait for an
 * engine's answer hold the view weakly and compare a raw Page pointer with the holder they expect,
 * so an answer for a replaced page is ignored. Once shown, a page goes round a loop: arriving
 * pictures cause layouts, a layout outdates the bands, and showContent asks for new ones, which
 * draw paints.
 */
#include "platform/ui/WebView.h"

#include <cairo.h>
#include <litehtml/url.h>

#include <algorithm>
#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Image.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/WebPageCharset.h"
#include "platform/ui/WebPageMessages.h"
#include "platform/ui/WebPagePictures.h"
#include "platform/ui/WebPagePieces.h"
#include "platform/webpage/PageMessage.h"
#include "platform/webpage/PageProcess.h"

namespace platform {

namespace {

constexpr const char* kLogArea = "web";

std::string lowercase(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The media type of a Content-Type header, lowercase, without its parameters.
std::string mediaType(const std::string& contentType) {
    // Without a ';' find gives npos and substr takes the whole header. " Text/HTML ;
    // charset=utf-8" becomes " text/html " here and "text/html" after the two trims.
    std::string type = lowercase(contentType.substr(0, contentType.find(';')));
    // A blank header finds nothing to keep: erasing up to npos empties the string, and the next
    // line then erases from npos + 1, which is 0. The result is "", which pageArrived takes as
    // HTML.
    type.erase(0, type.find_first_not_of(" \t"));
    type.erase(type.find_last_not_of(" \t") + 1);
    return type;
}

Error webError(int code, std::string message) { return Error{kWebErrorDomain, code, std::move(message)}; }

constexpr const char* kBrokenAnswer = "the page engine sent a broken message";

}  // namespace

// A page and what the view holds of it: the engine that built it (each page has its own), the
// pictures it names, its title and size, its drawn bands. Ending the page ends its engine.
class WebView::Page {
public:
    ~Page() {
        // The engine is null only until buildPage starts it. Resetting or replacing building_ or
        // shown_ is therefore all it takes to end a page's process.
        if (engine) engine->end();
    }

    std::string url;
    std::shared_ptr<PageProcess> engine;
    std::shared_ptr<WebPagePictures> pictures;  // fetched once the page shows
    std::string title;
    Size content;  // CSS pixels, as laid out last
    WebPagePieces pieces;
};

namespace {
// Both constructors raise this count and the destructor lowers it, so the spare engine is dropped
// with the last view and not while another one may still want it.
int liveWebViews = 0;  // main thread
}  // namespace

WebView::WebView() {
    PageProcess::keepSpare();
    ++liveWebViews;
}
WebView::WebView(const Rect& frame) : ScrollView(frame) {
    PageProcess::keepSpare();
    ++liveWebViews;
}

WebView::~WebView() {
    // The request's blocks hold the view weakly, so they would do nothing after this, but the
    // transfer itself has to be told to stop.
    if (request_) request_->cancel();
    if (--liveWebViews == 0) PageProcess::dropSpare();
}

void WebView::assembleSubviews() {
    ScrollView::assembleSubviews();
    // The block holds the view weakly, so that a recognizer the view owns does not in turn keep
    // the view alive.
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

std::string WebView::title() const { return shown_ ? shown_->title : std::string(); }

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) const {
    std::string trimmed = script;
    // Blanks and semicolons go from both ends, so " document.title; " still matches. The
    // comparison is otherwise exact, case included.
    trimmed.erase(0, trimmed.find_first_not_of(" \t;"));
    trimmed.erase(trimmed.find_last_not_of(" \t;") + 1);
    return trimmed == "document.title" ? title() : std::string();
}

void WebView::setScalesPageToFit(bool scales) {
    scalesPageToFit_ = scales;
    showContent();
}

void WebView::loadRequest(const std::string& url) { navigate(url, WebViewNavigationType::Other, 0); }

void WebView::reload() {
    if (auto current = history_.current()) navigate(*current, WebViewNavigationType::Reload, 0);
}

void WebView::goBack() {
    // The offset only travels along with the load: pageBuilt moves the history by it, so a load
    // that fails leaves the current entry where it was.
    if (auto entry = history_.entryAt(-1)) navigate(*entry, WebViewNavigationType::BackForward, -1);
}

void WebView::goForward() {
    if (auto entry = history_.entryAt(1)) navigate(*entry, WebViewNavigationType::BackForward, 1);
}

void WebView::stopLoading() {
    // With nothing loading there is nothing to report. navigate relies on this to call here
    // unconditionally without a stray did-fail.
    if (!isLoading()) return;
    if (request_) request_->cancel();
    // Both holders are emptied before the delegate hears, so isLoading() is already false inside
    // did-fail. Letting go of building_ also ends the engine at work on it.
    request_.reset();
    building_.reset();
    pageFailed(webError(kWebErrorCancelled, "the load was stopped"));
}

void WebView::navigate(const std::string& url, WebViewNavigationType type, int historyOffset) {
    auto delegate = webDelegate();
    // This check and the delegate's answer both come before stopLoading, so an address that is
    // turned down leaves a load already under way untouched.
    if (!isWebAddress(url)) {
        // Only the web's own addresses open here; no other scheme reaches any handler.
        logWarning(kLogArea, "not opened: the address is not an http or https page");
        if (delegate)
            delegate->webViewDidFailLoadWithError(
                *this, webError(kWebErrorUnsupportedScheme, "only http and https pages open"));
        return;
    }
    if (delegate && !delegate->webViewShouldStartLoadWithRequest(*this, url, type)) return;
    // The load being replaced gets its did-fail here, before the new one gets its did-start.
    stopLoading();

    // Kept until pageBuilt, which decides from them what the finished load does to the history.
    pendingType_ = type;
    pendingOffset_ = historyOffset;
    request_ = HttpRequest::withUrl(url);
    request_->addRequestHeader("Accept", "text/html,application/xhtml+xml,text/plain;q=0.9");
    request_->setMaximumResponseBytes(kMaxPageBytes);
    auto weak = weakFromThis<WebView>();
    // The identity check drops the answer of a request that has been stopped or replaced since:
    // request_ is then null or another request.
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
    // A missing Content-Type counts as HTML. Plain text goes on too, but is wrapped as markup
    // below.
    bool html = type.empty() || type == "text/html" || type == "application/xhtml+xml";
    if (!html && type != "text/plain") {
        pageFailed(webError(kWebErrorUnsupportedContent, "not a page: " + type));
        return;
    }
    const Bytes& body = request->responseData();
    std::string text =
        webPageText(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()),
                    request->responseHeader("Content-Type"), html ? WebPageMarkup::Html : WebPageMarkup::PlainText);
    // After a redirect the page takes the address it ended at, which is also what pageUrl() and
    // the history record.
    std::string url = request->finalUrl().empty() ? request->url() : request->finalUrl();
    // Escaping makes a "<b>" in a text file show as those characters, and the pre element keeps
    // its line breaks and spacing.
    buildPage(url, html ? text : "<pre>" + escapedMarkup(text) + "</pre>");
}

void WebView::buildPage(const std::string& url, const std::string& text) {
    auto page = std::make_unique<Page>();
    page->url = url;
    // The page's address stays the same when its unique_ptr moves from building_ to shown_, so
    // blocks made now can recognise it in either holder.
    Page* made = page.get();
    auto weak = weakFromThis<WebView>();
    // Pictures are decoded for the view's width at the screen's scale: see WebPagePictures.
    const double width = bounds().width() > 0 ? bounds().width() : Screen::bounds().width();
    page->pictures =
        make<WebPagePictures>(PictureFit::ofPoints(width, 0, Screen::scale()),
                              [weak, made](const std::string& picture, const std::shared_ptr<Image>& image) {
                                  // Pictures count only for the page on screen. Fetching starts in
                                  // pageBuilt after shown_ is set, so this holds for a page's
                                  // first picture too.
                                  if (auto self = weak.lock(); self && self->shown_.get() == made)
                                      self->pictureArrived(picture, image);
                              });
    auto noted = [made](const PageMessage& note) {
        auto picture = WebPageMessages::pictureNamed(note);
        if (picture && isWebAddress(*picture)) made->pictures->request(*picture);
    };
    // One block serves both stages of a page's life. An engine lost while building fails the load
    // and leaves the page shown alone; one lost later empties the view.
    auto ended = [weak, made](const std::string& why) {
        auto self = weak.lock();
        if (!self) return;
        if (self->building_.get() == made) self->buildFailed(why);
        if (self->shown_.get() == made) self->shownPageEnded(why);
    };
    page->engine = PageProcess::start(noted, ended);
    page->engine->request(WebPageMessages::load(url, text, bounds().size), PageProcess::kFirstLayoutSeconds,
                          "the first layout", [weak, made](const PageMessage& answer) {
                              if (auto self = weak.lock(); self && self->building_.get() == made)
                                  self->pageBuilt(answer);
                          });
    building_ = std::move(page);
    // building_ owns the page by now, so buildFailed ends the new engine as well as reporting the
    // failure.
    if (text.size() > kMaxPageTextBytes) buildFailed("its text is too long to hand over");
}

void WebView::pageBuilt(const PageMessage& answer) {
    // A refusal is a proper answer, not a broken one: only building_ is dropped, and the reason
    // picks the error code the delegate gets.
    if (auto refused = WebPageMessages::refused(answer)) {
        building_.reset();
        if (refused->reason == PageRefusal::TooCostly) {
            logWarning(kLogArea, "not laid out: the page has " + refused->what);
            pageFailed(webError(kWebErrorTooCostly, "the page is too large to show: " + refused->what));
        } else {
            logWarning(kLogArea, "not read: " + refused->what);
            pageFailed(webError(kWebErrorUnsupportedContent, "the page could not be read"));
        }
        return;
    }
    auto built = WebPageMessages::built(answer);
    if (!built) return buildFailed(kBrokenAnswer);

    shown_ = std::move(building_);  // the page shown before goes with its engine
    // A layout posted for the previous page finds the flag down and does nothing, unless the new
    // page has asked for one itself by then.
    layoutScheduled_ = false;
    pageUrl_ = shown_->url;
    shown_->title = std::move(built->title);
    shown_->content = built->content;
    // Has to follow the move into shown_, because the picture block ignores pages that are not
    // there.
    shown_->pictures->startFetching();
    // Scrolled back before showContent, which asks for bands around the current offset: otherwise
    // the first ones drawn would be those where the old page had been left.
    setContentOffset({0, 0});
    showContent();

    // A back or forward load moves within the history, a reload leaves it as it is, and any other
    // type adds the address as a new entry.
    if (pendingType_ == WebViewNavigationType::BackForward)
        history_.move(pendingOffset_);
    else if (pendingType_ != WebViewNavigationType::Reload)
        history_.push(pageUrl_);
    // Told last, so that title(), pageUrl() and the can-go answers already describe the new page
    // when the delegate asks.
    if (auto delegate = webDelegate()) delegate->webViewDidFinishLoad(*this);
}

void WebView::buildFailed(const std::string& why) {
    building_.reset();
    logWarning(kLogArea, "not shown: " + why);
    pageFailed(webError(kWebErrorTooCostly, "the page could not be shown: " + why));
}

void WebView::shownPageEnded(const std::string& why) {
    // Only the shown page goes. A newer load in request_ or building_ has its own engine and
    // carries on, and pageUrl_ keeps the lost page's address.
    shown_.reset();
    layoutScheduled_ = false;
    setContentSize({0, 0});
    setNeedsDisplay();
    logWarning(kLogArea, "the page shown is gone: " + why);
    pageFailed(webError(kWebErrorTooCostly, "the page could not be shown: " + why));
}

void WebView::pictureArrived(const std::string& url, const std::shared_ptr<Image>& picture) {
    // shown_ is not checked here: the one caller, the picture block in buildPage, has just matched
    // it against its page.
    shown_->engine->send(WebPageMessages::picture(url, *picture));
    scheduleLayout();
}

void WebView::scheduleLayout() {
    if (layoutScheduled_) return;
    layoutScheduled_ = true;
    // Pictures that arrive together lay the page out once.
    RunLoop::main().post([weak = weakFromThis<WebView>()] {
        // The flag is tested again because layoutPage may have run since the post, from setFrame,
        // or the page may have gone.
        if (auto self = weak.lock(); self && self->layoutScheduled_) self->layoutPage();
    });
}

void WebView::layoutPage() {
    // Lowered before the request goes out, so a picture that arrives while the engine is laying
    // out schedules another layout rather than being left out.
    layoutScheduled_ = false;
    if (!shown_) return;
    Page* page = shown_.get();
    shown_->engine->request(WebPageMessages::layout(bounds().size), PageProcess::kLayoutSeconds, "a layout",
                            [weak = weakFromThis<WebView>(), page](const PageMessage& answer) {
                                if (auto self = weak.lock(); self && self->shown_.get() == page) self->laidOut(answer);
                            });
}

void WebView::laidOut(const PageMessage& answer) {
    auto content = WebPageMessages::laidOut(answer);
    if (!content) return shownPageEnded(kBrokenAnswer);
    shown_->content = *content;
    // Makes a new look even when the size came back unchanged. setLook alone would see equal
    // numbers and keep bands that lack the new picture.
    shown_->pieces.laidOut();
    showContent();
}

void WebView::showContent() {
    if (!shown_ || bounds().width() <= 0) {
        setContentSize({0, 0});
        setNeedsDisplay();
        return;
    }
    const double scale = zoom();
    // Rounded up so the last part of a point stays reachable: a page 1001 CSS pixels tall at a
    // zoom of 0.5 is 500.5 points and gets 501.
    const double height = std::ceil(shown_->content.height * scale);
    setContentSize({bounds().width(), height});
    // Must come before askForPieces, since wanted() works out the bands from the width and height
    // set here and names none while they are zero.
    shown_->pieces.setLook(bounds().width(), height, scale, Screen::scale());
    setNeedsDisplay();
    askForPieces();
}

void WebView::askForPieces() {
    if (!shown_) return;
    const double scale = zoom(), screenScale = Screen::scale();
    Page* page = shown_.get();
    // Cheap to call on every scroll: wanted() marks the bands it names, so those already asked for
    // at this look are not named again.
    for (const auto& wanted : shown_->pieces.wanted(contentOffset().y, bounds().height())) {
        WebPageMessages::Run run;
        // Three units meet here. For band 2 of a 320-point view at a zoom of 0.5 and a screen
        // scale of 2, the area starts at 512 points, so top is 1024 CSS pixels; the width is 640
        // device pixels, a band is 512 high, and one CSS pixel covers one device pixel.
        run.top = wanted.area.y() / scale;
        run.width = int(std::ceil(wanted.area.width() * screenScale));
        run.bandHeight = int(std::ceil(WebPagePieces::kPieceHeight * screenScale));
        run.count = wanted.count;
        run.pixelsPerCssPixel = scale * screenScale;
        run.visibleTop = contentOffset().y / scale;
        shown_->engine->request(WebPageMessages::draw(run), PageProcess::kDrawSeconds, "drawing a piece of the page",
                                [weak = weakFromThis<WebView>(), page, wanted, run, screenScale](PageMessage answer) {
                                    auto self = weak.lock();
                                    if (!self || self->shown_.get() != page) return;
                                    auto bands = WebPageMessages::bands(std::move(answer), run, screenScale);
                                    if (bands.empty()) return self->shownPageEnded(kBrokenAnswer);
                                    // wanted was copied into the block with the look it was asked
                                    // at, so arrived() can tell a late drawing from a newer one
                                    // and keep the newer.
                                    for (int band = 0; band < wanted.count; ++band)
                                        self->shown_->pieces.arrived(wanted, wanted.first + band,
                                                                     std::move(bands[band]));
                                    self->setNeedsDisplay();
                                });
    }
}

bool WebView::isDrawnWhereShown() const {
    return !shown_ || shown_->pieces.drawnWhereShown(contentOffset().y, bounds().height());
}

double WebView::zoom() const {
    // Testing the content's width also keeps the division below from a zero divisor.
    if (!scalesPageToFit_ || !shown_ || shown_->content.width <= 0) return 1;
    // Shrinks but never enlarges: a 640-pixel page in a 320-point view gives 0.5, while a
    // 200-pixel page would give 1.6 and is held at 1.
    return std::min(1.0, bounds().width() / shown_->content.width);
}

bool WebView::followLinkAt(Point point) {
    if (!shown_) return false;
    const double scale = zoom();
    // The tap is in points of the scrolled content, and dividing by the zoom gives CSS pixels:
    // (100, 600) at 0.5 is (200, 1200) on the page.
    const Point page{point.x / scale, point.y / scale};
    const Point client{point.x - contentOffset().x, point.y - contentOffset().y};
    Page* shown = shown_.get();
    shown_->engine->request(WebPageMessages::linkAt(page, client), PageProcess::kLinkSeconds, "finding a link",
                            [weak = weakFromThis<WebView>(), shown](const PageMessage& answer) {
                                auto self = weak.lock();
                                if (!self || self->shown_.get() != shown) return;
                                auto link = WebPageMessages::link(answer);
                                if (!link) return self->shownPageEnded(kBrokenAnswer);
                                // An empty link means the tap hit none. A found one goes through
                                // navigate, so the address check and the delegate's say apply to
                                // it as to any load.
                                if (!link->empty()) self->navigate(*link, WebViewNavigationType::LinkClicked, 0);
                            });
    return true;
}

void WebView::setFrame(const Rect& frame) {
    // Read before the base class changes the bounds; afterwards there would be nothing to compare
    // with.
    const Size old = bounds().size;
    ScrollView::setFrame(frame);
    if (!shown_ || bounds().size == old) return;
    // Only a new width asks for a layout. A change of height alone just shows more or less of the
    // page, which showContent covers by asking for bands.
    if (bounds().width() != old.width) layoutPage();
    // Runs without waiting for the layout: the old content is sized to the new frame at once, and
    // laidOut calls showContent again with the real size.
    showContent();
}

void WebView::didScroll() { askForPieces(); }

void WebView::draw(GraphicsContext& context, const Rect&) {
    if (!shown_) return;
    cairo_t* cr = context.cairo();
    double x1, y1, x2, y2;
    // The rect passed in is ignored in favour of cairo's own clip, given in the coordinates being
    // drawn in, so bands outside it are skipped.
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    shown_->pieces.draw(cr, Rect{x1, y1, x2 - x1, y2 - y1});
}

}  // namespace platform
