/*
 * Turns a video or a topic into a message for the Moxtel client and sends it. Both share methods
 * fill in the texts, take a thumbnail from the image cache or fall back to the app icon, and end
 * in send, which deals with oversized thumbnails and failures. The application is registered in
 * the constructor, so going through sharedInstance puts registration before the first message.
 */
#include "app/accounts/MoxtSSOShareManager.h"

#include "app/accounts/AccountKeys.h"
#include "app/records/VQTopicItem.h"
#include "app/services/CacheTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/Image.h"

namespace tavo {

using platform::MoxtelShareComponent;

namespace {

constexpr double kVideoThumbnailQuality = 0.5;
constexpr double kTopicThumbnailQuality = 0.2;

std::shared_ptr<platform::Image> cachedImage(const MaybeText& address) {
    if (!address || address->empty()) return nullptr;
    return CacheTools::sharedCacheTools()->imageFromKey(*address, true);
}

// A missing image becomes empty bytes, so the message still goes out without a thumbnail.
platform::Bytes jpegOf(const std::shared_ptr<platform::Image>& image, double quality) {
    return image ? image->jpegData(quality) : platform::Bytes();
}

}  // namespace

std::shared_ptr<MoxtSSOShareManager> MoxtSSOShareManager::sharedInstance() {
    return platform::sharedInstance<MoxtSSOShareManager>();
}

MoxtSSOShareManager::MoxtSSOShareManager() {
    const auto& config = platform::Config::shared();
    MoxtelShareComponent::registerApp(config.text("outside.moxtel.appId"), config.text("outside.moxtel.apiKey"),
                                      config.text("outside.moxtel.secretKey"));
}

// Picks the first address that is present and not empty, in the order mimg, img, bimg, without
// looking at whether its picture is cached.
MaybeText MoxtSSOShareManager::getShareVideoImageURLWithVideo(const Video& video) {
    for (const MaybeText* address : {&video.mimg(), &video.img(), &video.bimg()})
        if (*address && !(*address)->empty()) return *address;
    return std::nullopt;
}

std::shared_ptr<platform::Image> MoxtSSOShareManager::getCurrentSharedImageWithVideo(const Video& video) {
    // The chosen address comes first, then the others as fallbacks: if mimg is set but not cached
    // and img is cached, img is used. Trying one address twice changes nothing.
    for (const MaybeText& address : {getShareVideoImageURLWithVideo(video), video.img(), video.mimg(), video.bimg()})
        if (auto image = cachedImage(address)) return image;
    return platform::imageNamed(accounts::kAppIcon);
}

std::shared_ptr<platform::Image> MoxtSSOShareManager::getCurrentSharedImageWithTopic(const VQTopicItem& topic) {
    if (auto image = cachedImage(topic.img())) return image;
    return platform::imageNamed(accounts::kAppIcon);
}

bool MoxtSSOShareManager::moxtelSSOShareVideo(const Video& video, int target) const {
    MoxtelShareComponent::Message message;
    message.kind = MoxtelShareComponent::Kind::Video;
    message.title = video.title().value_or("");
    message.description = video.title().value_or("");
    message.url = video.web_url().value_or("");
    message.thumbnail = jpegOf(getCurrentSharedImageWithVideo(video), kVideoThumbnailQuality);
    return send(std::move(message), target);
}

bool MoxtSSOShareManager::moxtelSSOShareTopic(const VQTopicItem& topic, int target) const {
    MoxtelShareComponent::Message message;
    message.kind = MoxtelShareComponent::Kind::ImageText;
    // A topic titled "A" gives "我正在参与#A#话题"; a missing title leaves nothing between the two signs.
    message.title = platform::format(accounts::kTopicShareTitle, topic.title().value_or("").c_str());
    message.description = topic.Description().value_or("");
    message.url = topic.Web_url().value_or("");
    message.thumbnail = jpegOf(getCurrentSharedImageWithTopic(topic), kTopicThumbnailQuality);
    return send(std::move(message), target);
}

// False means that the client is not installed, so the caller can react to that. Other failures
// show a toast here and still return true, so true does not prove that the message was sent.
bool MoxtSSOShareManager::send(MoxtelShareComponent::Message message, int target) const {
    // An oversized thumbnail is replaced by the app icon rather than failing the share. Other
    // check results are not acted on here; the code from sendMessage decides.
    if (MoxtelShareComponent::checkMessage(message, target) == MoxtelShareComponent::kThumbnailTooLarge)
        message.thumbnail = jpegOf(platform::imageNamed(accounts::kAppIcon), 1.0);
    const int code = MoxtelShareComponent::sendMessage(message, target);
    if (code == MoxtelShareComponent::kNotInstalled) return false;
    if (code != MoxtelShareComponent::kSent) Tools::showToastInWindow(accounts::kSendFailedToast);
    return true;
}

}  // namespace tavo
