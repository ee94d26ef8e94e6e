/*
 * Serves the channel list from the settings store, or from a built-in table, and refreshes it from
 * the server. A read returns what is in hand and, if no request has succeeded yet, starts one
 * whose answer comes back through the protocol callbacks. The answer is normalised, compared with
 * the current version and, when newer, stored and then broadcast, so that observers read again.
 * The update status ties these paths together: it blocks parallel requests and decides whether a
 * read asks the server.
 */
#include "app/home/ChannelListManager.h"

#include <algorithm>
#include <array>
#include <climits>

#include "app/home/HomeKeys.h"
#include "app/services/NetworkTools.h"
#include "app/services/StorageTools.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/net/Reachability.h"

namespace tavo {

using platform::Dictionary;
using platform::Value;

namespace {

struct BuiltInChannel {
    const char* cname;
    const char* cid;
    const char* isImgPortrait;
};

// What the navigator shows before the server has ever answered.
constexpr std::array<BuiltInChannel, 11> kBuiltInChannels{{
    {"Tavo出品", "Tavo", "2"},
    {"娱乐", "1", "1"},
    {"搞笑", "4", "1"},
    {"热点", "2", "1"},
    {"音乐", "41", "1"},
    {"原创", "3", "1"},
    {"游戏", "26", "1"},
    {"电视剧", "35", "2"},
    {"电影", "25", "2"},
    {"综艺", "45", "2"},
    {"动漫", "8", "2"},
}};

// Reads the version of a fresh answer and of a stored one, where it has been normalised to text.
// Clamping keeps a huge number from wrapping: 3000000000 becomes 2147483647, still higher than an
// ordinary version.
int versionOf(const Value& answer) {
    std::int64_t version = answer[home::kVersionCode].integerValue();
    return static_cast<int>(std::clamp<std::int64_t>(version, INT_MIN, INT_MAX));
}

}  // namespace

std::shared_ptr<ChannelListManager> ChannelListManager::sharedManager() {
    // The client doubles as the mark that start has run, so later calls skip it.
    auto manager = platform::sharedInstance<ChannelListManager>();
    // The client and the observation need the shared handle, which the constructor lacks.
    if (!manager->protocolTools_) manager->start();
    return manager;
}

void ChannelListManager::start() {
    // The list in hand from the first moment: the launch asks the server before any screen
    // reads the list, and an answer of the stored version must not count as newer.
    if (Value stored = getChannelListFromCache(); NetworkTools::isSuccessAnswer(stored))
        currentVersionCode_ = versionOf(stored);
    protocolTools_ = ProtocolTools::sharedProtocolTools();
    protocolTools_->setDelegate(std::dynamic_pointer_cast<ProtocolToolsDelegate>(sharedFromThis<ChannelListManager>()));
    // The subscription is kept in a field so that the first answer can end it. The weak handle
    // keeps the observation from holding the manager.
    reachability_ = platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::kReachabilityChangedNotification, nullptr,
        [weak = weakFromThis<ChannelListManager>()](const platform::Notification& notification) {
            if (auto self = weak.lock()) self->reachabilityChanged(notification);
        });
}

void ChannelListManager::update() {
    // Only a request in flight blocks another. After an answer the status is 2, and an explicit
    // call asks the server again.
    if (updateStatus_ == 1) return;
    updateStatus_ = 1;
    protocolTools_->getChannelsWithUserInfo({}, ProtocolTools::kNetworkAndStore);
}

// Does not wait for the server: the request it may start can only affect a later read, which the
// update notification prompts.
ChannelListManager::Channels ChannelListManager::getChannelList() {
    Channels channels;
    Value stored = getChannelListFromCache();
    if (NetworkTools::isSuccessAnswer(stored)) {
        channels = Channel::channelWithDictionarys(stored[home::kData]);
        currentVersionCode_ = versionOf(stored);
    }
    // Only lists with channels are ever stored; one from an older install without any
    // would leave the navigator with nothing but the home entry.
    if (channels.empty()) channels = defaultChannelList();

    auto homeEntry = platform::make<Channel>();
    homeEntry->setCname(home::kHomeChannelName);
    homeEntry->setCid(home::kHomeChannelId);
    // The home entry is added to each returned list and is not stored, so channel i of the stored
    // or built-in list sits at index i + 1.
    channels.insert(channels.begin(), std::move(homeEntry));

    // Status 2 stops repeated reads from asking again; status 0 after a failure lets the next read
    // retry.
    if (updateStatus_ == 0) update();
    return channels;
}

Value ChannelListManager::getChannelListFromCache() {
    Value stored = StorageTools::valueForKey(home::kChannelListKey);
    // Anything but a dictionary under the key counts as nothing stored, so callers can look up
    // keys in the result.
    return stored.isDictionary() ? stored : Value();
}

ChannelListManager::Channels ChannelListManager::defaultChannelList() {
    Channels channels;
    for (const BuiltInChannel& builtIn : kBuiltInChannels) {
        auto channel = platform::make<Channel>();
        channel->setCname(builtIn.cname);
        channel->setCid(builtIn.cid);
        channel->setIsImgPortrait(builtIn.isImgPortrait);
        channels.push_back(std::move(channel));
    }
    return channels;
}

std::string ChannelListManager::stringValue(const Value& value) {
    return value.stringValue();  // a text as it is, a number's text, else empty
}

// Copies only the known keys and turns their values into texts, so a stored list has one shape
// whatever types the server used. A channel with the number 41 as its cid and no ctype comes out
// with cid "41" and an empty ctype. Sections missing from the answer stay missing.
Dictionary ChannelListManager::checkNullForChannelList(const Dictionary& answer) {
    Dictionary normalised;
    if (const Value* config = answer.find(home::kConfig)) {
        normalised.set(home::kConfig,
                       Dictionary{{home::kIconUrlKey, stringValue((*config)[home::kIconUrlKey])},
                                  {home::kIconVersionKey, stringValue((*config)[home::kIconVersionKey])}});
    }
    // An empty or malformed list is left out altogether, which the caller sees as a count of 0.
    if (const Value* data = answer.find(home::kData); data && data->isArray() && !data->array().empty()) {
        platform::Array channels;
        for (const Value& item : data->array()) {
            channels.emplace_back(Dictionary{{home::kCid, stringValue(item[home::kCid])},
                                             {home::kCname, stringValue(item[home::kCname])},
                                             {home::kCtype, stringValue(item[home::kCtype])},
                                             {home::kIsImgPortrait, stringValue(item[home::kIsImgPortrait])}});
        }
        normalised.set(home::kData, std::move(channels));
    }
    if (const Value* error = answer.find(home::kError)) {
        normalised.set(home::kError, Dictionary{{home::kCode, stringValue((*error)[home::kCode])},
                                                {home::kMsg, stringValue((*error)[home::kMsg])}});
    }
    for (const char* key : {home::kNum, home::kVersionCode}) {
        if (const Value* value = answer.find(key)) normalised.set(key, stringValue(*value));
    }
    return normalised;
}

void ChannelListManager::protocolFinishWithResult(const Dictionary& result, const Dictionary&) {
    if (NetworkTools::isSuccessAnswer(result)) {
        // The version comes from the raw answer, the data to be stored from the normalised copy.
        int version = versionOf(result);
        Dictionary normalised = checkNullForChannelList(result);
        // Stored whatever the version: the icons may change without the list changing.
        const Value& config = normalised.get(home::kConfig);
        // An answer without a config leaves the stored icon address and version as they were.
        if (config[home::kIconUrlKey].isText() && config[home::kIconVersionKey].isText()) {
            StorageTools::saveValueWithKey(home::kIconUrlKey, config[home::kIconUrlKey]);
            StorageTools::saveValueWithKey(home::kIconVersionKey, config[home::kIconVersionKey]);
        }
        // With version 7 in hand, answers of version 6 or 7 change nothing and version 8 replaces
        // the list. An answer of version 8 without channels does not raise the version, so a later
        // one of version 8 with channels still counts as newer.
        if (currentVersionCode_ < version && normalised.get(home::kData).count() > 0) {
            currentVersionCode_ = version;
            StorageTools::saveValueWithKey(home::kChannelListKey, normalised);  // on disk before it returns
            // Posted after the save because observers that call getChannelList read the list back
            // from the store.
            platform::NotificationCenter::defaultCenter().post(home::kChannelListUpdatedNotification);
        }
    }
    // Reached for unsuccessful answers too: an answer of either kind ends the automatic requests
    // of this run.
    updateStatus_ = 2;
    reachability_.cancel();
}

// Back to 0, with the observation still active, so either the next read or the return of the
// network asks again.
void ChannelListManager::protocolErrorWithResult(const Value&, const Dictionary&) { updateStatus_ = 0; }

void ChannelListManager::reachabilityChanged(const platform::Notification& notification) {
    auto monitor = platform::objectCast<platform::Reachability>(notification.object);
    // Notifications without a reachability object, and those that report a lost network, are
    // ignored. A request already in flight makes update return at once.
    if (monitor && monitor->currentReachabilityStatus() != platform::NetworkStatus::None) update();
}

}  // namespace tavo
