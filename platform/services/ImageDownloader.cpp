/*
 * Fetches pictures by address, with one download for all who ask for the same address at once. An
 * answer goes from the request through answered() to decode(), which works on a background queue,
 * and returns to decoded(), where the requesters are served. Two maps are kept in step: downloads
 * by address, and the address by requester id, which cancel() and isUnderWay() start from. Each
 * step that comes back later carries the address and a generation, and current() turns away those
 * whose download is gone or replaced.
 */
#include "platform/services/ImageDownloader.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

ImageDownloader::ImageDownloader() : queue_(make<RequestQueue>()), prefetchQueue_(make<RequestQueue>()) {
    queue_->setMaxConcurrentOperationCount(kMaxConcurrentDownloads);
    prefetchQueue_->setMaxConcurrentOperationCount(kMaxConcurrentPrefetches);
}

// The weak pointers in the callbacks have expired by now, so a late answer finds no downloader and
// does nothing.
ImageDownloader::~ImageDownloader() { cancelAll(); }

const std::shared_ptr<RequestQueue>& ImageDownloader::queue(Priority priority) const {
    return priority == Priority::Low ? prefetchQueue_ : queue_;
}

ImageLoadId ImageDownloader::download(const std::string& url, Priority priority, const PictureFit& fit, Success success,
                                      Failure failure) {
    ImageLoadId id = nextId_++;
    urlOfRequester_[id] = url;
    auto [entry, created] = downloads_.try_emplace(url);
    Download& download = entry->second;
    download.requesters.push_back(Requester{id, fit, std::move(success), std::move(failure)});
    if (created) {
        // Tells apart two downloads of one address. If generation 1 is cancelled and the address
        // is asked for again as generation 2, a late answer carrying 1 no longer matches.
        download.generation = nextGeneration_++;
        download.priority = priority;
        start(url, download);
    } else if (priority == Priority::Normal && download.priority == Priority::Low && download.request &&
               !download.request->isExecuting()) {
        // Someone waits for it now: it leaves the line of prefetches.
        download.request->cancel();
        // Set before start(), which picks the queue by it. The entry stays, so those who asked for
        // the prefetch are served by the new request too.
        download.priority = Priority::Normal;
        start(url, download);
    }
    return id;
}

void ImageDownloader::start(const std::string& url, Download& download) {
    auto request = HttpRequest::withUrl(url);
    request->setTimeOutSeconds(timeOutSeconds_);
    // The largest picture on a slow link arrives; one that drips, never ends or inflates
    // past any picture ends, as a failed download.
    request->setMaximumResponseBytes(Image::kMaxFileBytes);
    request->setDeadlineSeconds(kDeadlineSeconds);
    request->setMinimumRate(HttpRequest::kDownloadMinimumBytesPerSecond, HttpRequest::kDownloadRateWindowSeconds);
    // The request is kept in this object's map, so a strong pointer in its blocks would make a
    // cycle.
    std::weak_ptr<ImageDownloader> weak = weakFromThis<ImageDownloader>();
    std::uint64_t generation = download.generation;
    request->setCompletionBlock([weak, url, generation](const std::shared_ptr<HttpRequest>& answer) {
        if (auto self = weak.lock()) self->answered(url, generation, answer);
    });
    request->setFailedBlock([weak, url, generation](const std::shared_ptr<HttpRequest>& answer) {
        auto self = weak.lock();
        if (!self) return;
        const HttpError& error = *answer->error();
        std::string message = error.description();
        if (!error.reason().empty()) message += ": " + error.reason();
        self->failed(url, generation, imageLoadError(ImageLoadErrorCode::Network, message));
    });
    download.request = request;
    queue(download.priority)->addOperation(request);
}

void ImageDownloader::answered(const std::string& url, std::uint64_t generation,
                               const std::shared_ptr<HttpRequest>& request) {
    Download* download = current(url, generation);
    if (!download) return;
    // The entry outlives its request: while the picture is decoded more requesters can join,
    // isUnderWay() says false, and a cancel has no request left to stop.
    download->request.reset();
    int status = request->responseStatusCode();
    if (status < 200 || status > 299) {
        failed(url, generation, imageLoadError(ImageLoadErrorCode::BadStatus, "HTTP status " + std::to_string(status)));
        return;
    }
    decode(url, generation, request->responseData());
}

// Decodes once for the union of the fits known now. The fit is fixed before the work leaves the
// main thread, so a requester that joins later may not be served by the result; decoded() deals
// with that.
void ImageDownloader::decode(const std::string& url, std::uint64_t generation, Bytes data) {
    const Download* download = current(url, generation);
    if (!download || download->requesters.empty()) return;
    PictureFit fit = download->requesters.front().fit;
    for (const Requester& requester : download->requesters) fit = fit.unitedWith(requester.fit);
    std::weak_ptr<ImageDownloader> weak = weakFromThis<ImageDownloader>();
    DispatchQueue::global().async([weak, url, generation, fit, data = std::move(data)]() mutable {
        auto [image, length] = Image::decodeMeasured(data, 1, fit);
        data.resize(length);  // what followed the picture is kept nowhere
        RunLoop::main().post([weak, url, generation, image = image, data = std::move(data)] {
            if (auto self = weak.lock()) self->decoded(url, generation, image, data);
        });
    });
}

void ImageDownloader::decoded(const std::string& url, std::uint64_t generation, const std::shared_ptr<Image>& image,
                              const Bytes& data) {
    Download* download = current(url, generation);
    if (!download) return;
    if (!image) {
        failed(url, generation, imageLoadError(ImageLoadErrorCode::NotAnImage, "the answer is not a whole picture"));
        return;
    }
    // The exchange returns the old flag while setting it, so the observer is told at the first
    // successful decoding, before any requester, and not again when the same bytes are decoded for
    // a larger place.
    if (!std::exchange(download->announced, true) && finishedObserver_) {
        finishedObserver_(url, image, data);
        download = current(url, generation);  // the observer may have cancelled
        if (!download) return;
    }
    // Suppose one requester wants a small picture and another joins for a larger one during the
    // decoding. The first is moved to this list, the second stays in the download, and the same
    // bytes are decoded again for it without a new request.
    std::vector<Requester> served;
    std::erase_if(download->requesters, [&](Requester& requester) {
        if (!image->serves(requester.fit)) return false;
        urlOfRequester_.erase(requester.id);
        served.push_back(std::move(requester));
        return true;
    });
    // Who joined for a larger place while this decoding ran gets one of its own.
    if (download->requesters.empty())
        downloads_.erase(url);
    else
        decode(url, generation, data);
    // Runs last, when both maps are settled and the list is local, so a block may start or cancel
    // downloads without disturbing this loop.
    for (const Requester& requester : served)
        if (requester.success) requester.success(image);
}

// For an outdated generation the list is empty and no one is called.
void ImageDownloader::failed(const std::string& url, std::uint64_t generation, const Error& error) {
    for (const Requester& requester : takeRequesters(url, generation))
        if (requester.failure) requester.failure(error);
}

std::vector<ImageDownloader::Requester> ImageDownloader::takeRequesters(const std::string& url,
                                                                        std::uint64_t generation) {
    Download* download = current(url, generation);
    if (!download) return {};
    // Moved out before the erase, which destroys the entry that `download` points to. The ids go
    // as well, so a later cancel() of one of them does nothing.
    std::vector<Requester> requesters = std::move(download->requesters);
    downloads_.erase(url);
    for (const Requester& requester : requesters) urlOfRequester_.erase(requester.id);
    return requesters;
}

// The pointer holds only until the entry is erased; after calling a block or an observer, look the
// download up again.
ImageDownloader::Download* ImageDownloader::current(const std::string& url, std::uint64_t generation) {
    auto found = downloads_.find(url);
    return found != downloads_.end() && found->second.generation == generation ? &found->second : nullptr;
}

// An id that is unknown, served or failed is ignored. The request itself is cancelled only when
// its last requester leaves, and the remaining ones keep it going.
void ImageDownloader::cancel(ImageLoadId id) {
    auto owner = urlOfRequester_.find(id);
    if (owner == urlOfRequester_.end()) return;
    // Looked up before the owner entry is erased, because the address is read from that entry.
    auto found = downloads_.find(owner->second);
    urlOfRequester_.erase(owner);
    if (found == downloads_.end()) return;
    Download& download = found->second;
    std::erase_if(download.requesters, [id](const Requester& requester) { return requester.id == id; });
    if (!download.requesters.empty()) return;
    if (download.request) download.request->cancel();
    downloads_.erase(found);
}

// False also while the request waits in its queue and while the answer is being decoded.
bool ImageDownloader::isUnderWay(ImageLoadId id) const {
    auto owner = urlOfRequester_.find(id);
    if (owner == urlOfRequester_.end()) return false;
    auto found = downloads_.find(owner->second);
    return found != downloads_.end() && found->second.request && found->second.request->isExecuting();
}

void ImageDownloader::cancelAll() {
    for (auto& [url, download] : downloads_)
        if (download.request) download.request->cancel();
    // The requesters are dropped here without a call to their blocks. nextGeneration_ is not
    // reset, so an answer to a dropped download cannot match a later one of the same address.
    downloads_.clear();
    urlOfRequester_.clear();
}

}  // namespace platform
