#pragma once
// The pictures of the page a web view shows.
//
// Each address the page names is fetched once, at most kMaxPictures of them and
// kPicturesAtOnce at a time (fetching or decoding: a page of a hundred photos never holds
// more than a few of their files at once), and decoded on the pictures' own queue, never
// on the main thread. A picture is decoded to no more than the page's width in pixels,
// keeping its shape (`fit`): where the page lays a picture out is known only once its own
// size is, and a picture wider than the page is shrunk to the page's width, by the page's
// own style sheet or by the view fitting the page to its width. Pictures keep their whole
// size for the layout. The page's pictures together hold at most kMaxDecodedPixels: a
// picture past that budget is left out, as one that failed to load is.
//
// Each picture that came and decoded is handed to the owner (`arrived`), which passes it to
// the page engine that draws it, and is not kept here. The owner makes one for each page it
// builds, and starts its fetching once the page is shown (the pictures a page names while it
// is built are noted till then, so a page refused once built fetches none); it drops it with
// the page: what is still on its way then is cancelled, a decoding not begun is skipped, and
// nothing that comes back later lands anywhere. Main thread, but the decoding.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

namespace platform {

class HttpRequest;

class WebPagePictures final : public Object {
    TAVO_OBJECT(WebPagePictures, Object)
public:
    // Pictures a page may fetch; the rest are left out.
    static constexpr std::size_t kMaxPictures = 200;
    static constexpr int kPicturesAtOnce = 4;
    // As many pixels as one picture of the largest size decoded at all (64 MB): some fifty
    // phone photos at the width of the screen.
    static constexpr std::int64_t kMaxDecodedPixels = Image::kMaxPixels;

    using Arrived = std::function<void(const std::string& url, const std::shared_ptr<Image>& picture)>;

    WebPagePictures() = default;
    // `arrived` is called (main thread) each time a picture has come and decoded.
    WebPagePictures(PictureFit fit, Arrived arrived);
    ~WebPagePictures() override;
    WebPagePictures(const WebPagePictures&) = delete;  // its answers find it by a weak handle
    WebPagePictures& operator=(const WebPagePictures&) = delete;

    // The page names a picture at this absolute http or https address.
    void request(const std::string& url);
    // The page is shown: the pictures named are fetched from now on.
    void startFetching();

    // Where the pages' pictures are decoded, one at a time.
    static const std::shared_ptr<DispatchQueue>& decodingQueue();
    // Pictures of the pages shown, in all, that have come and are not decoded yet (a
    // scripted run's quiet check waits for them as for any picture on its way).
    static int decodingCount() { return decodingInAll_; }

private:
    // What the page's decodings share with it: the pixels left, and whether it is gone.
    struct Shared {
        std::atomic<std::int64_t> pixelsLeft{kMaxDecodedPixels};
        std::atomic<bool> dropped{false};
        std::atomic<bool> saidOver{false};  // the log has said the page is past its pixels
        bool take(std::int64_t pixels);
    };

    void fetchWaiting();
    void fetch(const std::string& url);
    void fetched(const std::string& url, const std::shared_ptr<HttpRequest>& request);
    void decoded(const std::string& url, std::shared_ptr<Image> image);
    void ended();  // a picture ended one way or another: another may start
    static std::shared_ptr<Image> decode(const Bytes& data, const PictureFit& fit, Shared& shared);

    // All main thread; `shared_` also the decodings'.
    PictureFit fit_;
    Arrived arrived_;
    // By absolute address, each named once; its transfer while on its way.
    std::map<std::string, std::shared_ptr<HttpRequest>> pictures_;
    std::deque<std::string> waiting_;      // named, not fetched yet
    bool fetching_ = false;                // since the page was shown
    int underWay_ = 0;                     // fetching or decoding
    int decoding_ = 0;                     // of those, decoding
    inline static int decodingInAll_ = 0;  // over every page
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace platform
