#pragma once
// The ad side of the site: the ad switch ("/phtml/switch.phtml"), the pre-roll ad service
// (POST "/api/<time><random>/api.ad_167.json" with a "json" form field) and the reports
// that its answers point at: the advertiser's exposures ("/ad/view/<aid>/<pos>"), the
// site's exposures ("/ad/acs_view/<aid>/<pos>") and clicks ("/ad/acs_click/<aid>"), and the
// advertiser's page ("/ad/page/<aid>"). Everything is counted:
//   "ad.switch", "ad.request", "ad.exposure.user", "ad.exposure.site", "ad.click", "ad.page".

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "server/support/Counters.h"
#include "server/exchange/Exchange.h"

namespace server {

class AdService {
public:
    explicit AdService(Counters& counters) : counters_(counters) {}

    void setSwitch(bool on) { switchOn_ = on; }
    // How many pre-roll ads an answer holds (0: an answer without ads).
    void setAdCount(int count) { adCount_ = count; }
    // Tests: the ad service answers this body as it is (nothing: its own answer again).
    void setAnswerBody(std::optional<std::string> body);

    void adSwitch(Exchange& exchange) const;
    void ads(Exchange& exchange) const;
    void report(Exchange& exchange, const std::string& kind) const;

private:
    Counters& counters_;
    std::atomic<bool> switchOn_{true};
    std::atomic<int> adCount_{1};
    mutable std::mutex mutex_;
    std::optional<std::string> answerBody_;  // guarded by mutex_
};

}  // namespace server
