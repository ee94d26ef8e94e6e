#pragma once
// Fetches pictures over HTTP and decodes them off the main thread.
//
// One download per address: a requester asking for an address already on its way joins
// that download, and each requester hears its own success or failure. Cancelling a
// requester silences only it; the download itself stops when no requester is left.
// Requests run on two queues: loads someone waits for, and low-priority prefetches on a
// queue of their own with fewer slots, so prefetching never holds up what is on screen
// (a waiting prefetch that someone now waits for moves to the first queue).
//
// A download succeeds only with a 2xx answer whose body decodes as a whole picture; an
// HTML page, an empty or cut-off body, or one past the largest picture file is a failure.
// Each requester names the place its picture is for (PictureFit): the body is decoded once
// for all of them, to the pixels the largest place needs, and a requester that joined
// while that ran, for a place larger still, gets a decoding of its own from the same
// bytes. The bytes handed on are the picture's alone, without anything a server sent
// after it. Successful downloads are announced once, with their first picture, before
// their requesters hear, to the finished observer (the loader's caches).
// Main thread only; decoding runs on a global background queue and comes back by a post.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/RequestQueue.h"
#include "platform/services/ImageLoading.h"

namespace platform {

class ImageDownloader final : public Object {
    TAVO_OBJECT(ImageDownloader, Object)
public:
    enum class Priority { Normal, Low };
    using Success = std::function<void(const std::shared_ptr<Image>& image)>;
    using Failure = std::function<void(const Error& error)>;
    using FinishedObserver =
        std::function<void(const std::string& url, const std::shared_ptr<Image>& image, const Bytes& data)>;

    static constexpr int kMaxConcurrentDownloads = 4;
    static constexpr int kMaxConcurrentPrefetches = 2;
    static constexpr double kDefaultTimeOutSeconds = 15;
    // However steadily it arrives, a picture (at most Image::kMaxFileBytes) takes no longer:
    // the largest comes within it at some 70 KB a second.
    static constexpr double kDeadlineSeconds = 60;

    ImageDownloader();
    ~ImageDownloader() override;

    // The address must be http or https (the caller checks). Never answers before it returns.
    ImageLoadId download(const std::string& url, Priority priority, const PictureFit& fit, Success success,
                         Failure failure);
    void cancel(ImageLoadId id);
    void cancelAll();

    void setFinishedObserver(FinishedObserver observer) { finishedObserver_ = std::move(observer); }
    void setTimeOutSeconds(double seconds) { timeOutSeconds_ = seconds; }
    // Addresses being downloaded or decoded.
    std::size_t downloadCount() const { return downloads_.size(); }
    // Requesters waiting for those, over all addresses.
    std::size_t requesterCount() const { return urlOfRequester_.size(); }
    // Whether the requester's download holds a slot of its queue (not waiting for one, not decoding).
    bool isUnderWay(ImageLoadId id) const;
    const std::shared_ptr<RequestQueue>& queue(Priority priority) const;

private:
    struct Requester {
        ImageLoadId id = 0;
        PictureFit fit;
        Success success;
        Failure failure;
    };
    struct Download {
        std::uint64_t generation = 0;  // tells a late answer from the download now under the address
        Priority priority = Priority::Normal;
        std::shared_ptr<HttpRequest> request;  // null once the body is decoding
        std::vector<Requester> requesters;
        bool announced = false;  // the finished observer has heard of it
    };

    void start(const std::string& url, Download& download);
    void answered(const std::string& url, std::uint64_t generation, const std::shared_ptr<HttpRequest>& request);
    // Decodes `data` for the places of the download's requesters, on a background queue.
    void decode(const std::string& url, std::uint64_t generation, Bytes data);
    void decoded(const std::string& url, std::uint64_t generation, const std::shared_ptr<Image>& image,
                 const Bytes& data);
    void failed(const std::string& url, std::uint64_t generation, const Error& error);
    // Ends the download (when still current) and hands over who waited for it.
    std::vector<Requester> takeRequesters(const std::string& url, std::uint64_t generation);
    // The download of `url` when it is still the one of `generation`.
    Download* current(const std::string& url, std::uint64_t generation);

    // All main thread.
    std::unordered_map<std::string, Download> downloads_;  // by address
    std::unordered_map<ImageLoadId, std::string> urlOfRequester_;
    std::shared_ptr<RequestQueue> queue_;          // owned; loads someone waits for
    std::shared_ptr<RequestQueue> prefetchQueue_;  // owned; low priority
    FinishedObserver finishedObserver_;
    double timeOutSeconds_ = kDefaultTimeOutSeconds;
    ImageLoadId nextId_ = 1;
    std::uint64_t nextGeneration_ = 1;
};

}  // namespace platform
