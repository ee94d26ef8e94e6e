#pragma once
// One pre-roll ad of an ad answer: what to play, how long it lasts, where its page is,
// and the exposure and click reports of the advertiser and of the site. The exposure lists
// shrink as the ad plays, so that none is sent twice.

#include <memory>
#include <optional>
#include <vector>

#include "app/player/Exposure.h"
#include "app/services/RecordValue.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace tavo {

#define TAVO_AD_MODULE_TEXT_FIELDS(X)             \
    X(aid, Aid, "aid")                            \
    X(play_url, Play_url, "play_url")             \
    X(duration, Duration, "duration")             \
    X(clickurl, Clickurl, "clickurl")             \
    X(acs_clickurl, Acs_clickurl, "acs_clickurl") \
    X(urlagrs, Urlagrs, "urlagrs")

class AdModule : public platform::Object {
    TAVO_OBJECT(AdModule, platform::Object)
public:
    using List = std::vector<std::shared_ptr<AdModule>>;

    TAVO_AD_MODULE_TEXT_FIELDS(TAVO_RECORD_TEXT_ACCESSORS)
    // The advertiser's exposures ("viewurl") and the site's own ("acs_viewurl"); absent
    // when the answer held no list.
    std::optional<Exposure::List>& viewurl() { return viewurl_; }
    std::optional<Exposure::List>& acs_viewurl() { return acsViewurl_; }

    static std::shared_ptr<AdModule> adModuleWithDictionary(const platform::Dictionary& dictionary);
    // One module per dictionary of the list; nothing for anything that is not a list.
    static std::optional<List> adModulesWithDictionary(const platform::Value& list);

private:
    TAVO_AD_MODULE_TEXT_FIELDS(TAVO_RECORD_TEXT_MEMBER)
    std::optional<Exposure::List> viewurl_;
    std::optional<Exposure::List> acsViewurl_;
};

}  // namespace tavo
