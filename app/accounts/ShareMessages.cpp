/*
 * Turns one share parameter dictionary into the payload of each target: a dictionary, a message
 * struct or a plain string. Values are read by key and nothing is kept between calls, so the
 * methods can be used in any order. Length cutting is left to ShareText. Where video and topic
 * shares differ, only the video value of the "type" entry is tested, and any other value is
 * handled as a topic.
 */
#include "app/accounts/ShareMessages.h"

#include "app/accounts/AccountKeys.h"
#include "app/accounts/ShareText.h"
#include "app/services/CacheTools.h"
#include "app/services/ServiceHosts.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"
#include "platform/graphics/Image.h"

namespace tavo {

using platform::Dictionary;

namespace {

std::string text(const Dictionary& params, std::string_view key) { return params.get(key).stringValue(); }

// Gives empty bytes when the icon cannot be found, so callers need no null check but may end up
// with a message without picture data.
platform::Bytes appIconJpeg() {
    auto icon = platform::imageNamed(accounts::kAppIcon);
    return icon ? icon->jpegData(1.0) : platform::Bytes();
}

}  // namespace

std::string ShareMessages::appDownloadLink() { return ServiceHosts::web() + std::string(accounts::kAppDownloadPath); }

Dictionary ShareMessages::qqItem(const Dictionary& params) {
    return Dictionary{
        {"kind", text(params, accounts::kType) == accounts::kTypeVideo ? "video" : "news"},
        {"url", text(params, accounts::kWebUrl)},
        {"title", text(params, accounts::kTitle)},
        {"description", ShareText::qqDescription(text(params, accounts::kPretitle), appDownloadLink())},
        {"previewImageUrl", text(params, accounts::kImageUrl)},
    };
}

Dictionary ShareMessages::qqZoneShare(const Dictionary& params) {
    return Dictionary{{"title", text(params, accounts::kTitle)},
                      {"summary", text(params, accounts::kTitle)},
                      {"url", text(params, accounts::kWebUrl)},
                      {"images", text(params, accounts::kImageUrl)},
                      {"type", "4"}};
}

platform::ChatMediaMessage ShareMessages::chatMessage(const Dictionary& params) {
    const bool video = text(params, accounts::kType) == accounts::kTypeVideo;
    platform::ChatMediaMessage message;
    message.videoUrl = text(params, accounts::kWebUrl);
    // ShareParams puts the topic wording into "pretitle" but leaves a topic's "title" bare, so the
    // wording is added here; formatting "pretitle" instead would wrap it twice.
    message.title = video ? text(params, accounts::kTitle)
                          : platform::format(accounts::kTopicShareTitle, text(params, accounts::kTitle).c_str());
    message.description =
        video ? std::string(accounts::kChatVideoDescription) : platform::Config::shared().text("site.topicHost");
    message.thumbData = appIconJpeg();
    return message;
}

ShareMessages::MicroblogMessage ShareMessages::microblogMessage(const Dictionary& params) {
    // The title is cut here first and again by microblogText with the rest. A 200-unit title with
    // 40 units of fixed parts goes to 139 here and to 100 there, which makes 140 in all.
    const std::string title =
        ShareText::prefixOnWholeCharacters(text(params, accounts::kPretitle), ShareText::kMicroblogTitleLimit);
    MicroblogMessage message;
    message.text = ShareText::microblogText(title, text(params, accounts::kWebUrl), appDownloadLink());
    const std::string picture = text(params, accounts::kImageUrl);
    auto image = picture.empty() ? nullptr : CacheTools::sharedCacheTools()->imageFromKey(picture, true);
    message.imageData = image ? image->jpegData(1.0) : appIconJpeg();
    return message;
}

std::string ShareMessages::microblogStatus(const Dictionary& params) {
    // The uncut "pretitle" goes in, since microblogText does the shortening by itself.
    return ShareText::microblogText(text(params, accounts::kPretitle), text(params, accounts::kWebUrl),
                                    appDownloadLink());
}

std::string ShareMessages::moxtelComment(const Dictionary& params) {
    return ShareText::moxtelComment(text(params, accounts::kPretitle), appDownloadLink());
}

}  // namespace tavo
