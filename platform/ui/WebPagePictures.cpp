/*
 * Takes each address from named to fetched, decoded and handed over. request queues it,
 * fetchWaiting starts it when there is a place, and success and failure alike go through ended(),
 * which frees the place and starts the next. The main thread and the decoding queue meet in
 * Shared, which both own. Results come back through weak handles, so they find nothing once the
 * page is gone.
 */
#include "platform/ui/WebPagePictures.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/PictureDecoder.h"
#include "platform/net/HttpRequest.h"

namespace platform {

bool WebPagePictures::Shared::take(std::int64_t pixels) {
    std::int64_t left = pixelsLeft.load();
    // A failed exchange reloads left, so the budget is checked again before the next try. With 10
    // left, a picture of 4 leaves 6; one of 8 is then refused and takes nothing.
    while (left >= pixels)
        if (pixelsLeft.compare_exchange_weak(left, left - pixels)) return true;
    return false;
}

WebPagePictures::WebPagePictures(PictureFit fit, Arrived arrived) : fit_(fit), arrived_(std::move(arrived)) {}

WebPagePictures::~WebPagePictures() {
    shared_->dropped = true;
    // Decodings still under way will find no page to run decoded() on, so their share of the count
    // over all pages is taken back here.
    decodingInAll_ -= decoding_;
    for (auto& [url, request] : pictures_)
        if (request) request->cancel();
}

const std::shared_ptr<DispatchQueue>& WebPagePictures::decodingQueue() {
    static const std::shared_ptr<DispatchQueue> queue = DispatchQueue::serial("web.pictures");
    return queue;
}

void WebPagePictures::request(const std::string& url) {
    if (pictures_.count(url) || pictures_.size() >= kMaxPictures) return;
    // An empty entry marks the address as named. Entries are not erased later, so a failed picture
    // is not fetched again and still counts toward kMaxPictures.
    pictures_[url];
    waiting_.push_back(url);
    fetchWaiting();
}

void WebPagePictures::startFetching() {
    fetching_ = true;
    fetchWaiting();
}

void WebPagePictures::fetchWaiting() {
    while (fetching_ && underWay_ < kPicturesAtOnce && !waiting_.empty()) {
        std::string url = std::move(waiting_.front());
        waiting_.pop_front();
        fetch(url);
    }
}

void WebPagePictures::fetch(const std::string& url) {
    ++underWay_;
    auto request = HttpRequest::withUrl(url);
    request->setMaximumResponseBytes(Image::kMaxFileBytes);
    auto weak = weakFromThis<WebPagePictures>();
    request->setCompletionBlock([weak, url](const std::shared_ptr<HttpRequest>& answer) {
        if (auto self = weak.lock()) self->fetched(url, answer);
    });
    request->setFailedBlock([weak, url](const std::shared_ptr<HttpRequest>&) {
        auto self = weak.lock();
        if (!self) return;
        self->pictures_[url].reset();
        self->ended();
    });
    pictures_[url] = request;
    request->startAsynchronous();
}

void WebPagePictures::fetched(const std::string& url, const std::shared_ptr<HttpRequest>& request) {
    pictures_[url].reset();
    if (request->responseStatusCode() >= 400) {
        ended();
        return;
    }
    ++decoding_;
    ++decodingInAll_;
    decodingQueue()->async(
        [weak = weakFromThis<WebPagePictures>(), shared = shared_, fit = fit_, url, data = request->responseData()] {
            if (shared->dropped) return;  // the page is gone: nobody will draw it
            auto image = decode(data, fit, *shared);
            // A null image is posted back too, or the counts would not come down.
            RunLoop::main().post([weak, url, image = std::move(image)]() mutable {
                if (auto self = weak.lock()) self->decoded(url, std::move(image));
            });
        });
}

std::shared_ptr<Image> WebPagePictures::decode(const Bytes& data, const PictureFit& fit, Shared& shared) {
    const auto natural = PictureDecoder::sizeOf(data);
    if (!natural) return nullptr;
    const PixelSize size = fit.decodedSize(*natural);
    const std::int64_t pixels = std::int64_t(size.width) * size.height;
    if (!shared.take(pixels)) {
        if (!shared.saidOver.exchange(true)) logWarning("web", "pictures of the page left out: past its pixels");
        return nullptr;
    }
    auto image = Image::decode(data, 1, fit);
    // The pixels were taken before decoding; a picture that fails gives them back for the next
    // ones.
    if (!image) shared.pixelsLeft += pixels;
    return image;
}

void WebPagePictures::decoded(const std::string& url, std::shared_ptr<Image> image) {
    --decoding_;
    --decodingInAll_;
    ended();
    // The owner is called last, when the counts are settled and the next fetch has its chance to
    // start.
    if (image && arrived_) arrived_(url, image);
}

void WebPagePictures::ended() {
    --underWay_;
    fetchWaiting();
}

}  // namespace platform
