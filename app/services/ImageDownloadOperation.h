#pragma once
// Downloads the animation frames and the icons of gifts from the picture server
// ("hosts.picture" in the configuration) into the documents folder: three frames per gift,
// "<gid>0000.png" to "<gid>0002.png", and icons as "<name>.png". The delegate hears once
// that a frame set is complete, when every frame of it has been saved; a set with a failed
// frame is never reported complete. A gift id or icon name that could leave the documents
// folder (a "/", "." or "..") is skipped. Main thread.

#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/RequestQueue.h"

namespace tavo {

class ImageDownloadDelegate {
public:
    virtual ~ImageDownloadDelegate() = default;
    // The path of the last frame of the set.
    virtual void animationDownloadFinish(const std::string& path) {}
};

class ImageDownloadOperation : public platform::Object {
    TAVO_OBJECT(ImageDownloadOperation, platform::Object)
public:
    // Gift dictionaries, each with "gid".
    // Kept for callers to come; nothing in the app calls these yet.
    void downloadImage(const platform::Array& gifts);
    void downloadIconImage(const std::string& name);
    // What a download's answer runs.
    void imageFetchComplete(const std::shared_ptr<platform::HttpRequest>& request);
    void imageFetchFailed(const std::shared_ptr<platform::HttpRequest>& request);

    const std::shared_ptr<platform::RequestQueue>& networkQueue() const { return networkQueue_; }
    void setNetworkQueue(std::shared_ptr<platform::RequestQueue> queue) { networkQueue_ = std::move(queue); }
    // Held weakly: a delegate gone by the time a set completes hears nothing.
    std::shared_ptr<ImageDownloadDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ImageDownloadDelegate>& delegate) { delegate_ = delegate; }

private:
    void prepareQueue();
    void addDownload(const std::string& path, const std::string& fileName, bool frame);

    std::shared_ptr<platform::RequestQueue> networkQueue_;  // owned, made on first use
    std::weak_ptr<ImageDownloadDelegate> delegate_;
    int framesWaiting_ = 0;  // frames of the current set not yet saved
    bool frameSetFailed_ = false;
    std::string lastFramePath_;  // the set's last frame, handed to the delegate
};

}  // namespace tavo
