/*
 * Fetches gift pictures through one request queue and counts frames until a set is whole. Both
 * public download methods begin by cancelling what the queue still holds, so one frame set at most
 * is being counted. Each request carries its file name and a frame mark in its user-info, and the
 * finish and fail handlers read the mark to leave icons out of the count.
 */
#include "app/services/ImageDownloadOperation.h"

#include "app/services/ObjectDescription.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UrlEncoding.h"
#include "platform/net/DownloadRequest.h"

namespace tavo {
namespace {
constexpr int kFramesPerGift = 3;
constexpr const char* kFrameKey = "frame";
constexpr const char* kNameKey = "name";

bool staysInFolder(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Exists for the side effect of its initialiser, which registers the two properties during static
// initialisation.
const bool describedProperties = ObjectDescription::registerProperties(
    ImageDownloadOperation::kClassName,
    {{"networkQueue",
      [](const platform::Object& o) {
          return platform::Value(static_cast<const ImageDownloadOperation&>(o).networkQueue());
      }},
     {"delegate", [](const platform::Object& o) {
          const bool set = static_cast<const ImageDownloadOperation&>(o).delegate() != nullptr;
          return set ? platform::Value("ImageDownloadDelegate") : platform::Value();
      }}});
}  // namespace

void ImageDownloadOperation::prepareQueue() {
    if (!networkQueue_) networkQueue_ = platform::make<platform::RequestQueue>();
    networkQueue_->cancelAllOperations();
    // The counters are reset after the cancelling, so that anything the old requests report during
    // it does not count towards the new set.
    framesWaiting_ = 0;
    frameSetFailed_ = false;
    // A strong capture would make a cycle, since this object owns the queue and the queue keeps
    // the handlers.
    auto weak = weakFromThis<ImageDownloadOperation>();
    networkQueue_->setRequestDidFinishHandler([weak](const auto& request) {
        if (auto self = weak.lock()) self->imageFetchComplete(request);
    });
    networkQueue_->setRequestDidFailHandler([weak](const auto& request) {
        if (auto self = weak.lock()) self->imageFetchFailed(request);
    });
}

void ImageDownloadOperation::addDownload(const std::string& path, const std::string& fileName, bool frame) {
    const auto folder = platform::paths::documents();
    auto request = platform::DownloadRequest::withUrl(platform::Config::shared().text("hosts.picture") + path);
    request->setFolder(folder);
    request->setDestinationPath(folder / fileName);
    // The partial download has a name of its own, such as ".120000.png.part", apart from the
    // finished "120000.png".
    request->setTemporaryPath(folder / ("." + fileName + ".part"));
    request->setUserInfo(platform::Dictionary{{kNameKey, fileName}, {kFrameKey, frame}});
    networkQueue_->addOperation(request);
    if (frame) {
        ++framesWaiting_;
        // Overwritten by each frame, so it ends as the path of the last one queued, whichever
        // finishes last.
        lastFramePath_ = (folder / fileName).string();
    }
}

void ImageDownloadOperation::downloadImage(const platform::Array& gifts) {
    TAVO_ASSERT_MAIN_THREAD();
    prepareQueue();
    for (const auto& gift : gifts) {
        const std::string gid = gift["gid"].stringValue();
        if (!staysInFolder(gid)) continue;
        // The server counts frames from 1 and the files from 0: gid "12" fetches
        // "gf_ios_12_v_1.png" into "120000.png" and "gf_ios_12_v_3.png" into "120002.png". Only
        // the URL gets the escaped gid.
        for (int j = 1; j <= kFramesPerGift; ++j)
            addDownload(platform::format("/style/Pabri/v1/img/gf_ios/gf_ios_%s_v_%d.png",
                                         platform::percentEncode(gid).c_str(), j),
                        platform::format("%s000%d.png", gid.c_str(), j - 1), true);
    }
}

void ImageDownloadOperation::downloadIconImage(const std::string& name) {
    prepareQueue();
    if (!staysInFolder(name)) return;
    addDownload(platform::format("/style/Pabri/v1/img/gf_ios/dyn_ios_%s.png", platform::percentEncode(name).c_str()),
                name + ".png", false);
}

void ImageDownloadOperation::imageFetchComplete(const std::shared_ptr<platform::HttpRequest>& request) {
    if (!request->userInfo()[kFrameKey].boolValue()) return;
    // The gifts of one call form a single set: two gifts make six frames, and the sixth success
    // brings the count to 0 and reports. A failed frame is not subtracted, and its flag blocks the
    // report as well.
    if (--framesWaiting_ > 0 || frameSetFailed_) return;
    if (auto delegate = delegate_.lock()) delegate->animationDownloadFinish(lastFramePath_);
}

void ImageDownloadOperation::imageFetchFailed(const std::shared_ptr<platform::HttpRequest>& request) {
    if (request->userInfo()[kFrameKey].boolValue()) frameSetFailed_ = true;
}

}  // namespace tavo
