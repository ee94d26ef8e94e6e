#pragma once
// Fetches the launch picture's address at launch and brings the picture into the remote
// image loader's caches. `finished` turns YES once there is nothing more to wait for (the
// picture is cached, or there is none, or the request or download failed) and never back;
// an answer with an error code leaves it NO, so the launch screen's own time limit applies.

#include <memory>
#include <optional>
#include <string>

#include "app/services/ProtocolTools.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Observable.h"
#include "platform/graphics/Image.h"
#include "platform/services/ImageLoading.h"

namespace tavo {

class StartPicManager : public platform::Object, public ProtocolToolsDelegate {
    TAVO_OBJECT(StartPicManager, platform::Object)
public:
    struct StartPic {
        std::shared_ptr<platform::Image> img;  // null when the cache holds none for the address
        std::string title;
    };

    // The single instance; its creation removes the launch-picture keys of older versions.
    static std::shared_ptr<StartPicManager> sharedManager();
    StartPicManager();
    ~StartPicManager() override;

    void requestStartPic();
    // Nothing unless finished with an address.
    std::optional<StartPic> getStartPic();

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;
    void handleResultData(const platform::Value& data);
    void downloadImages();

    bool finished() const { return finished_.get(); }
    void setFinished(bool finished) { finished_.set(finished); }
    platform::Observable<bool>& finishedObservable() { return finished_; }
    const std::string& url() const { return url_; }
    const std::string& title() const { return title_; }

private:
    std::shared_ptr<platform::Image> cachedImage() const;

    std::shared_ptr<ProtocolTools> protocolTools_;  // owned, made on first request; main thread
    std::string url_;
    std::string title_;
    platform::Observable<bool> finished_{false};
    platform::ImageLoadId download_ = 0;  // the loader's running download for us, if any
};

}  // namespace tavo
