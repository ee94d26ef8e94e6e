/*
 * Fetches the server's switches, stores them, and reads them back. checkSwitch sends the request
 * and protocolFinishWithResult copies the usable entries of the answer into the settings store.
 * The static queries read only that store, so they need no instance and give their defaults before
 * a first answer.
 */
#include "app/services/SwitchManager.h"

#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"

namespace tavo {
using platform::Dictionary;
using platform::Value;

namespace {

bool isTextOrNumber(const Value& value) { return value.isText() || value.isNumber(); }

// Reduces a text or number to one of two stored texts, so readers need to compare with kSwitchOff
// only: 2 is stored as kSwitchOn, 0 as kSwitchOff. Another type leaves the earlier setting alone.
void storeOnOff(const Dictionary& switches, std::string_view key) {
    const Value& value = switches.get(key);
    if (!isTextOrNumber(value)) return;
    StorageTools::saveValueWithKey(key, Value(value.integerValue() != 0 ? keys::kSwitchOn : keys::kSwitchOff));
}

}  // namespace

void SwitchManager::checkSwitch() { protocolTools()->getSwitchs(userInfoNamed(keys::kGetSwitchs)); }

void SwitchManager::protocolFinishWithResult(const Dictionary& result, const Dictionary&) {
    const Value& data = result.get(keys::kAnswerData);
    // An answer without a dictionary changes nothing, not even the forced quality.
    if (!data.isDictionary()) return;
    const Dictionary& switches = data.dictionary();

    if (const Value& image = switches.get(keys::kShareDefaultImg); image.isText())
        StorageTools::saveValueWithKey(keys::kShareDefaultImageSetting, image);
    storeOnOff(switches, keys::kSwitchReccommend);
    storeOnOff(switches, keys::kSwitchM3u8);
    if (const Value& duration = switches.get(keys::kSwitchM3u8Duration); isTextOrNumber(duration))
        StorageTools::saveValueWithKey(keys::kSwitchM3u8Duration, Value(duration.stringValue()));
    // A quality forced earlier ends with the first answer that no longer forces one.
    if (const Value& quality = switches.get(keys::kVideoQuality); isTextOrNumber(quality))
        StorageTools::saveValueWithKey(keys::kVideoQuality, quality);
    else
        StorageTools::removeValueForKey(keys::kVideoQuality);
}

bool SwitchManager::checkSwitchForlocaltion() {
    const Value stored = StorageTools::valueForKey(keys::kSwitchReccommend);
    // Without the nil test a missing setting would count as on, since it also differs from
    // kSwitchOff.
    return !stored.isNil() && stored != Value(keys::kSwitchOff);
}

bool SwitchManager::checkSwitchM3u8() {
    return StorageTools::valueForKey(keys::kSwitchM3u8) != Value(keys::kSwitchOff);
}

std::string SwitchManager::getSwitchDuration() {
    const Value stored = StorageTools::valueForKey(keys::kSwitchM3u8Duration);
    return stored.isNil() ? std::string(keys::kDefaultM3u8Duration) : stored.stringValue();
}

std::optional<std::string> SwitchManager::getVideoQuality() {
    const Value stored = StorageTools::valueForKey(keys::kVideoQuality);
    if (!stored.isText()) return std::nullopt;  // a stored number never names a quality
    // Only an exact match with a listed quality is returned, so an unknown text from the server
    // never reaches the caller.
    for (std::string_view quality : keys::kForcedQualities)
        if (stored.text() == quality) return std::string(quality);
    return std::nullopt;
}

}  // namespace tavo
