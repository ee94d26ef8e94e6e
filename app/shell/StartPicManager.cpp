#include "app/shell/StartPicManager.h"

#include <mutex>

#include "app/kit/ShellKeys.h"
#include "app/services/NetworkTools.h"
#include "app/services/StorageTools.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Singleton.h"
#include "platform/services/RemoteImageLoader.h"

namespace tavo {

std::shared_ptr<StartPicManager> StartPicManager::sharedManager() {
    return platform::sharedInstance<StartPicManager>();
}

StartPicManager::StartPicManager() {
    StorageTools::removeValueForKey(shell::kStartPicCurrentKey);
    StorageTools::removeValueForKey(shell::kStartPicNewKey);
}

StartPicManager::~StartPicManager() {
    if (download_) platform::RemoteImageLoader::sharedInstance()->cancel(download_);
}

void StartPicManager::requestStartPic() {
    if (!protocolTools_) {
        protocolTools_ = ProtocolTools::sharedProtocolTools();
        protocolTools_->setDelegate(
            std::dynamic_pointer_cast<ProtocolToolsDelegate>(sharedFromThis<StartPicManager>()));
    }
    protocolTools_->getStartPicWithUserInfo({}, ProtocolTools::kReadNetwork);
}

std::optional<StartPicManager::StartPic> StartPicManager::getStartPic() {
    if (!finished() || url_.empty()) return std::nullopt;
    return StartPic{cachedImage(), title_};
}

std::shared_ptr<platform::Image> StartPicManager::cachedImage() const {
    if (!platform::isFetchableImageUrl(url_)) return nullptr;
    auto loader = platform::RemoteImageLoader::sharedInstance();
    // It fills the screen: the loader decoded it for the screen, and no more is needed.
    const platform::PictureFit screen = platform::screenPictureFit();
    if (auto image = loader->memoryCache().imageForKey(url_, screen)) return image;
    auto data = platform::FileSystem::readFile(loader->diskCache().pathForKey(url_));
    if (!data) return nullptr;
    // Kept in memory as the loader would, so every reader shares one decoded picture.
    auto image = platform::Image::decode(*data, 1, screen);
    if (image) loader->memoryCache().setImage(image, url_);
    return image;
}

void StartPicManager::protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary&) {
    // Without a success code the answer is dropped and the launch screen's limit applies.
    if (!NetworkTools::isSuccessAnswer(platform::Value(result))) return;
    handleResultData(result.get("data"));
}

void StartPicManager::protocolErrorWithResult(const platform::Value&, const platform::Dictionary&) {
    setFinished(true);
}

void StartPicManager::handleResultData(const platform::Value& data) {
    const platform::Value& img = data["img"];
    if (data.isDictionary() && !data.dictionary().empty() && img.isText() && !img.text().empty()) {
        title_ = data["title"].stringValue();
        url_ = img.text();
        downloadImages();
        return;
    }
    setFinished(true);
}

void StartPicManager::downloadImages() {
    auto loader = platform::RemoteImageLoader::sharedInstance();
    if (download_) loader->cancel(std::exchange(download_, 0));
    // A picture kept from an earlier launch comes out of the loader's disk cache, decoded off
    // the main thread (a full-screen picture costs the launch milliseconds there); otherwise
    // it is downloaded. Either way the loader then holds it in memory for `getStartPic`.
    download_ = loader->loadImage(url_, [weak = weakFromThis<StartPicManager>()](const platform::ImageLoadResult&) {
        // Success or failure alike: the loader keeps a downloaded picture under its address.
        if (auto self = weak.lock()) {
            self->download_ = 0;
            self->setFinished(true);
        }
    });
}

}  // namespace tavo
