#pragma once
// The transfer engine of the offline download queue, and the one place that starts the
// process's reachability notifier.
//
// For the row the queue chose it asks the play-information service which files the video
// has ("/mobile/<id>/?src=3gapi", the id percent-encoded), picks one by the download
// quality (the "videoQuality" setting for a row that never started, the row's recorded
// quality for one that did, so that a resumed download continues the same file), reports
// the file's size, duration and quality, and downloads it into the row's partial file,
// resuming what an earlier attempt left there, then moves it to the finished folder.
//
// The transfer is the judge of a whole file: it ends well only when the body, sent as it
// is (an encoded one is refused), matched the length the server gave (Content-Length or
// Content-Range). The size the play information announces is approximate on the site, so
// it only keeps out answers far from it (an error page, a cut or another file), which are
// refused before their body is written; a web page is never taken for the file.
//
// Only an http or https file address is fetched. When the quality chosen is not the one a
// resumed row recorded, the partial file of the earlier quality is dropped first: it
// belongs to another file. Every start and every answer first cancels what runs, so no
// answer for an earlier row can arrive. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/services/ApiClientOwner.h"
#include "app/transfer/DownloadNetToolsDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Subscription.h"
#include "platform/net/DownloadRequest.h"
#include "platform/net/Reachability.h"
#include "platform/store/StoreObject.h"

namespace tavo {

class DownloadNetTools : public ApiClientOwner {
    TAVO_OBJECT(DownloadNetTools, ApiClientOwner)
public:
    static constexpr const char* kPlayInfoProtocol = "getDownloadUrl";

    static std::shared_ptr<DownloadNetTools> sharedInstance();

    std::shared_ptr<DownloadNetToolsDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DownloadNetToolsDelegate> delegate) { delegate_ = std::move(delegate); }

    // Starts the transfer for the row: its play information, then its file.
    void startDonwloadRequest(const std::shared_ptr<platform::StoreObject>& row);
    // Stops the running file transfer silently; a play-information request is left alone.
    void cancelRequest();
    // Whether the queue wants a download to run; a transfer that reports progress while it
    // does not is stopped.
    void setIshave(bool wanted) { ishave_ = wanted; }
    bool ishave() const { return ishave_; }
    bool isExecuting() const { return downloadRequest_ && downloadRequest_->isExecuting(); }
    const std::string& flvid() const { return flvid_; }
    void setFlvid(std::string flvid) { flvid_ = std::move(flvid); }

    // Starts the reachability notifier (once, at launch); each change reaches the delegate.
    void networkChange();
    const std::shared_ptr<platform::Reachability>& reachability() const { return reachability_; }

    // The quality tags in the order they are tried, by the setting (nothing when none is
    // stored) and, for a row that already chose a file, by its recorded quality.
    static std::vector<std::string> qualityOrder(const platform::Value& setting, double recordedSize,
                                                 const std::string& recordedDefinition);
    // The seconds without a byte before a transfer attempt gives up ("timeouts.download").
    static double transferTimeOut();
    // How far the file may be from the size the play information announced: the site's
    // sizes are off by a few kilobytes, an error page or a cut file by far more.
    static std::int64_t sizeTolerance(double announced);

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

private:
    struct ChosenFile {
        std::string url;
        double size = 0;
        std::string duration;
        std::string definition;
    };
    // The first file of the answer's "rfiles" in the quality order, with a text address.
    static std::optional<ChosenFile> videoWithDictionary(const platform::Value& info, const platform::StoreObject& row);
    void startFileTransfer(const ChosenFile& file, const platform::StoreObject& row);
    void setProgress(double fraction);
    void requestFinished();
    void requestFailed(const platform::HttpRequest& request);
    void reachabilityChanged(const platform::Notification& notification);
    void sendFailed();

    std::shared_ptr<platform::DownloadRequest> downloadRequest_;  // owned, while one runs; main thread
    std::weak_ptr<DownloadNetToolsDelegate> delegate_;            // the queue
    bool ishave_ = false;
    std::string flvid_;
    std::shared_ptr<platform::Reachability> reachability_;  // owned; from launch on
    platform::Subscription reachabilityObservation_;
};

}  // namespace tavo
