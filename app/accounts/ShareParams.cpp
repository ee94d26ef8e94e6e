/*
 * Gathers the common share fields of a video or a topic into a fresh dictionary. Both builders
 * follow the same path: optional values are copied only when set, and the picture is picked from
 * the item's own candidates in order, with the default picture behind them. They differ in the
 * title wording and in the page address, which has a fallback for topics only.
 */
#include "app/accounts/ShareParams.h"

#include "app/accounts/AccountKeys.h"
#include "app/records/VQTopicItem.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Video.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Text.h"

namespace tavo {

using platform::Dictionary;

namespace {

// Returns one of the candidates itself or the static empty value, so the result lives as long as
// that candidate does. An empty string counts as missing here, unlike in setPresent, which stores
// it.
const MaybeText& firstPresent(std::initializer_list<const MaybeText*> candidates) {
    static const MaybeText none;
    for (const MaybeText* candidate : candidates)
        if (*candidate && !(*candidate)->empty()) return *candidate;
    return none;
}

// Sets the entry only when there is a value: a missing one leaves its key out and keeps the rest.
void setPresent(Dictionary& params, std::string_view key, const MaybeText& value) {
    if (value) params.set(key, *value);
}

MaybeText defaultSharePicture() { return stringWithObject(StorageTools::valueForKey(keys::kShareDefaultImageSetting)); }

MaybeText topicTitle(const MaybeText& title) {
    // A missing title stays missing, so "pretitle" is left out rather than holding the wording
    // with no title in it.
    if (!title) return std::nullopt;
    return platform::format(accounts::kTopicShareTitle, title->c_str());
}

}  // namespace

Dictionary ShareParams::withVideo(const Video& video) {
    Dictionary params;
    setPresent(params, accounts::kPretitle, video.title());
    setPresent(params, accounts::kTitle, video.title());
    params.set(accounts::kIntroduce, "");
    setPresent(params, accounts::kWebUrl, video.web_url());
    // The order is the preference: with mimg empty and img set, img is taken and bimg is not
    // looked at.
    const MaybeText& picture = firstPresent({&video.mimg(), &video.img(), &video.bimg()});
    setPresent(params, accounts::kImageUrl, picture ? picture : defaultSharePicture());
    params.set(accounts::kType, accounts::kTypeVideo);
    return params;
}

Dictionary ShareParams::withTopicItem(const VQTopicItem& topic) {
    Dictionary params;
    setPresent(params, accounts::kPretitle, topicTitle(topic.title()));
    setPresent(params, accounts::kTitle, topic.title());
    params.set(accounts::kIntroduce, "");
    const MaybeText& address = firstPresent({&topic.Web_url()});
    setPresent(params, accounts::kWebUrl,
               address ? address : MaybeText(platform::Config::shared().text("site.homePage")));
    const MaybeText& picture = firstPresent({&topic.img()});
    setPresent(params, accounts::kImageUrl, picture ? picture : defaultSharePicture());
    params.set(accounts::kType, accounts::kTypeTopic);
    return params;
}

}  // namespace tavo
