/*
 * Loads promoters one page at a time over HTTP, keeps them in one growing array and turns each
 * into a table cell or a store address. Both public requests go through load(), whose callbacks
 * end in finished() or fail(), and these two report to the delegate. The page counter moves only
 * when a page has been accepted, so a failed page is asked for again by the next request for more.
 */
#include "app/accounts/PromotionList.h"

#include "app/services/StorePage.h"
#include "app/services/Tools.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/Image.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/ImageViewLoading.h"
#include "platform/ui/TableViewCell.h"

namespace tavo {

using platform::Array;
using platform::Dictionary;
using platform::Error;
using platform::Value;

namespace {

constexpr const char* kListPath = "/promotion/list";
constexpr const char* kCellIdentifier = "PromotionCell";
constexpr const char* kErrorDomain = "promotion";
constexpr const char* kNoNetworkPicture = "loading_fail";
constexpr double kTimeOutSeconds = 15;
constexpr double kIconSide = 60;

enum ErrorCode : std::int64_t { kTransferFailed = 1, kBadStatus = 2, kBadAnswer = 3 };

// The promoters of an answer, or nothing when it is not one.
std::optional<Array> promotersOf(const Value& answer) {
    if (!answer.isDictionary()) return std::nullopt;
    const Value& list = answer["promoters"];
    if (!list.isArray()) return std::nullopt;
    Array promoters;
    for (const Value& promoter : list.array()) {
        // One bad entry refuses the whole page: four good promoters and one without a text title
        // yield nothing, and the caller reports a bad answer.
        if (!promoter.isDictionary() || !promoter["title"].isText()) return std::nullopt;
        promoters.push_back(promoter);
    }
    return promoters;
}

}  // namespace

PromotionList::PromotionList() = default;

PromotionList::PromotionList(const platform::Rect& frame, platform::TableViewStyle style, std::string appKey,
                             std::string slotId, std::weak_ptr<platform::ViewController> currentViewController)
    : platform::TableView(frame, style),
      appKey_(std::move(appKey)),
      slotId_(std::move(slotId)),
      currentViewController_(std::move(currentViewController)) {
    setRowHeight(kRowHeight);
}

PromotionList::~PromotionList() {
    // Stops the transfer when the list goes away, as nobody is left to take its result.
    if (request_) request_->cancel();
}

// The finished request stays in request_ until the next load, so holding one does not by itself
// mean that a load is running.
bool PromotionList::isLoading() const { return request_ && !request_->isFinished(); }

void PromotionList::requestPromoterDataInBackground() { load(1); }

// Before any page has arrived the counter is 0, so this asks for page 1 and acts like a first
// load. After two accepted pages it asks for page 3.
void PromotionList::requestMorePromoterInBackground() { load(loadedPages_ + 1); }

void PromotionList::load(std::size_t page) {
    if (request_) request_->cancel();
    std::string url = platform::Config::shared().text("hosts.promotion") + kListPath +
                      "?appkey=" + Tools::urlEncode(appKey_) + "&page=" + std::to_string(page) +
                      "&size=" + std::to_string(kPageSize);
    // The slot is sent only when there is one; without the parameter the request covers the whole
    // list.
    if (!slotId_.empty()) url += "&slot_id=" + Tools::urlEncode(slotId_);
    request_ = platform::HttpRequest::withUrl(std::move(url));
    request_->setTimeOutSeconds(kTimeOutSeconds);
    // The request is held by the list and its blocks are held by the request, so a strong pointer
    // here would form a cycle and keep both alive.
    auto weak = weakFromThis<PromotionList>();
    request_->setCompletionBlock([weak, page](const std::shared_ptr<platform::HttpRequest>& request) {
        if (auto self = weak.lock()) self->finished(page, request);
    });
    request_->setFailedBlock([weak](const std::shared_ptr<platform::HttpRequest>& request) {
        if (auto self = weak.lock())
            self->fail(
                Error{kErrorDomain, kTransferFailed, request->error() ? request->error()->description() : "failed"});
    });
    request_->startAsynchronous();
}

void PromotionList::finished(std::size_t page, const std::shared_ptr<platform::HttpRequest>& request) {
    const int status = request->responseStatusCode();
    if (status < 200 || status >= 300) {
        fail(Error{kErrorDomain, kBadStatus, "status " + std::to_string(status)});
        return;
    }
    const auto answer = platform::json::parse(request->responseData());
    const auto promoters = answer ? promotersOf(*answer) : std::nullopt;
    if (!promoters) {
        fail(Error{kErrorDomain, kBadAnswer, "the answer holds no promoter list"});
        return;
    }
    // The old list is cleared only after the answer has been checked, so a failed reload keeps the
    // rows already shown.
    if (page == 1) promoters_.clear();
    promoters_.insert(promoters_.end(), promoters->begin(), promoters->end());
    loadedPages_ = page;
    // A short page also ends the list: with a page size of 5, an answer of 3 promoters is taken as
    // the last even without the flag. A full page of 5 ends it only when the flag is set.
    allLoaded_ = (*answer)["all_loaded"].boolValue() || promoters->size() < kPageSize;
    // The delegate comes last, when the array, counter and end flag already agree, so it can read
    // them or ask for the next page from inside the call.
    if (auto delegate = delegate_.lock()) delegate->promotionListDidLoadPromoters(*this, *promoters);
}

void PromotionList::fail(Error error) {
    platform::logInfo("promotion", "loading failed: " + error.description());
    if (auto delegate = delegate_.lock()) delegate->promotionListDidFailToLoad(*this, error);
}

std::string PromotionList::storePageUrl(const std::string& appId) {
    if (appId.empty()) return {};
    const std::string store = "itms-apps://" + platform::Config::shared().text("store.host");
    // The identifier is percent-encoded in both forms, so characters such as "&" or "/" cannot
    // alter the address around it.
    if (Tools::isSystemVersionAtLeast7()) return store + "/app/id" + Tools::urlEncode(appId);
    return store + "/WebObjects/MZStore.woa/wa/viewSoftware?id=" + Tools::urlEncode(appId);
}

bool PromotionList::didClickPromoterAtIndex(const Dictionary& promoter, std::size_t index) {
    const std::string url = storeUrlOf(promoter);
    // An empty address means the promoter had no identifier. The row number serves only this log
    // line; the promoter passed in decides what opens.
    if (url.empty()) {
        platform::logInfo("promotion", "promoter " + std::to_string(index) + " names no application");
        return false;
    }
    return StorePage::open(url);
}

std::shared_ptr<platform::TableViewCell> PromotionList::cellForPromoter(const Dictionary& promoter) {
    auto cell = dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = platform::make<platform::TableViewCell>(platform::TableViewCellStyle::Subtitle, kCellIdentifier);
    cell->textLabel()->setText(promoter.get("title").stringValue());
    cell->detailTextLabel()->setText(promoter.get("ad_words").stringValue());
    // The placeholder gives the picture its place: a loaded icon of any size fills it.
    static const auto placeholder = platform::Image::filled({kIconSide, kIconSide}, 2, platform::Color::white(0.92));
    platform::ImageViewLoading::setImageWithURL(cell->imageView(), promoter.get("icon").stringValue(), placeholder);
    return cell;
}

std::shared_ptr<platform::Image> PromotionList::noNetworkImage() { return platform::imageNamed(kNoNetworkPicture); }

}  // namespace tavo
