/*
 * Decides whether a feature has to ask before it uses mobile data, from values kept in the
 * settings store. Each feature has a "YES" or "NO" and a date under a key derived from it; the
 * public functions only pick the key. The constructor fills in what is absent, so the shared
 * instance starts with usable settings. A question needs mobile data in use and the master switch
 * on, and then either a "YES" or a "NO" from an earlier day.
 */
#include "app/services/WWANManager.h"

#include <string>
#include <tuple>

#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "platform/foundation/Singleton.h"

namespace tavo {
using platform::Value;

namespace {

constexpr std::string_view kFeatureStates[] = {keys::kPlayState, keys::kDownloadState, keys::kPlayerDownloadState,
                                               keys::kUploadState};

std::string dateKey(std::string_view stateKey) { return std::string(stateKey) + std::string(keys::kDateSuffix); }

}  // namespace

std::shared_ptr<WWANManager> WWANManager::sharedInstance() { return platform::sharedInstance<WWANManager>(); }

WWANManager::WWANManager() {
    // First start: every feature asks. The upload keys came later, so they do not count here.
    bool complete = true;
    // One absent value or date among these three resets all four features to asking, even those
    // that already had an answer.
    for (std::string_view key : {keys::kPlayState, keys::kDownloadState, keys::kPlayerDownloadState})
        complete =
            complete && !StorageTools::valueForKey(key).isNil() && !StorageTools::valueForKey(dateKey(key)).isNil();
    if (!complete)
        for (std::string_view key : kFeatureStates) saveState(key, true);
    // Written only when absent, so the user's own choice outlives a restart.
    if (StorageTools::valueForKey(keys::kWwan).isNil()) StorageTools::saveValueWithKey(keys::kWwan, "YES");
}

bool WWANManager::checkDate(platform::Date date) {
    const auto then = platform::calendarParts(date);
    const auto today = platform::calendarParts(platform::Date::now());
    // Compares year, then month, then day: 31 December lies before 1 January of the next year
    // although its month is larger. Today and later dates give false.
    return std::tie(then.year, then.month, then.day) < std::tie(today.year, today.month, today.day);
}

bool WWANManager::shouldShowDialog(std::string_view stateKey) const {
    if (!Tools::isWWANNetWork() || !getWWANState()) return false;
    if (StorageTools::valueForKey(stateKey) == Value("YES")) return true;
    // A "NO" saved at 23:59 is already out of date at 00:01, since the calendar day counts and not
    // the hours passed.
    const Value date = StorageTools::valueForKey(dateKey(stateKey));
    // A missing date counts as a day before today.
    return !date.isDate() || checkDate(date.date());
}

void WWANManager::saveState(std::string_view stateKey, bool ask) {
    StorageTools::saveValueWithKey(stateKey, ask ? "YES" : "NO");
    // Dated for "YES" too, because the constructor takes a state without a date as incomplete.
    StorageTools::saveValueWithKey(dateKey(stateKey), platform::Date::now());
}

bool WWANManager::isPlayerShouldShowDialog() const { return shouldShowDialog(keys::kPlayState); }
bool WWANManager::isDownloadShouldShowDialog() const { return shouldShowDialog(keys::kDownloadState); }
bool WWANManager::isPlayerDownloadShouldShowDialog() const { return shouldShowDialog(keys::kPlayerDownloadState); }
bool WWANManager::isUploadShouldShowDialog() const { return shouldShowDialog(keys::kUploadState); }

void WWANManager::savePlayerState(bool ask) { saveState(keys::kPlayState, ask); }
void WWANManager::saveDownloadState(bool ask) { saveState(keys::kDownloadState, ask); }
void WWANManager::savePlayerDownloadState(bool ask) { saveState(keys::kPlayerDownloadState, ask); }
void WWANManager::saveUploadState(bool ask) { saveState(keys::kUploadState, ask); }

void WWANManager::setWWANState(bool on) { StorageTools::saveValueWithKey(keys::kWwan, on ? "YES" : "NO"); }
// Anything but "YES" reads as off, an absent value included.
bool WWANManager::getWWANState() const { return StorageTools::valueForKey(keys::kWwan) == Value("YES"); }

}  // namespace tavo
