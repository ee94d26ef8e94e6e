/*
 * Answers the client's ad requests with generated data and counts each one. The switch and the
 * number of ads are atomics that need no lock, while the replacement body is shared under mutex_.
 * The addresses ads() hands out start with "{base}", so it passes the exchange's base URL on to
 * the reply, which adSwitch() has no need of.
 */
#include "server/services/AdService.h"

#include <httplib.h>

#include "platform/foundation/Json.h"
#include "server/catalogue/MediaSpec.h"
#include "server/exchange/Replies.h"

namespace server {

using platform::Array;
using platform::Dictionary;
using platform::Value;

void AdService::adSwitch(Exchange& exchange) const {
    exchange.record.type = "ad_switch";
    counters_.increment("ad.switch");
    replies::json(exchange.response, Dictionary{{"error", Dictionary{{"code", 0}, {"msg", ""}}},
                                                {"data", Dictionary{{"ad_switch", switchOn_ ? 1 : 0}}}});
}

void AdService::ads(Exchange& exchange) const {
    exchange.record.type = "ad";
    counters_.increment("ad.request");
    auto form = platform::json::parse(exchange.param("json"));
    // A "json" field that does not parse leaves vid empty, and the ads are still answered.
    std::string vid = form ? (*form)["video_info"]["vid"].stringValue() : std::string();
    {
        // The body is copied into the response under the lock, so setAnswerBody() cannot replace
        // the text halfway. The generated answer below needs no lock.
        std::lock_guard lock(mutex_);
        if (answerBody_) {
            exchange.response.set_content(*answerBody_, "application/json; charset=utf-8");
            return;
        }
    }
    Array list;
    // A count of 2 gives the ads 7001 and 7002. A count of 0 leaves the list empty but still
    // wrapped in its "type" entry.
    for (int i = 0; i < adCount_; ++i) {
        std::string aid = std::to_string(7001 + i);
        // The ads play the smallest file of the ad's own set: short, always present, and
        // marked as an ad, so that it is not taken for the video after it.
        Array userViews{Value(Dictionary{{"pos", "1"}, {"url", "{base}/ad/view/" + aid + "/1"}}),
                        Value(Dictionary{{"pos", "3"}, {"url", "{base}/ad/view/" + aid + "/3"}})};
        Array siteViews{Value(Dictionary{{"pos", "1"}, {"url", "{base}/ad/acs_view/" + aid + "/1"}}),
                        Value(Dictionary{{"pos", "5"}, {"url", "{base}/ad/acs_view/" + aid + "/5"}})};
        list.emplace_back(Dictionary{{"aid", aid},
                                     {"play_url", "{base}/media/" + std::string(MediaSpec::kAdvertId) + "/qvga.mp4"},
                                     {"duration", "8"},
                                     {"viewurl", std::move(userViews)},
                                     {"clickurl", "{base}/ad/page/" + aid},
                                     {"acs_viewurl", std::move(siteViews)},
                                     {"acs_clickurl", "{base}/ad/acs_click/" + aid},
                                     {"urlagrs", "vid=" + vid + "&aid=" + aid}});
    }
    Array answer{Value(Dictionary{{"type", "1"}, {"ad_list", std::move(list)}})};
    replies::json(exchange.response, Value(std::move(answer)), exchange.baseUrl);
}

void AdService::setAnswerBody(std::optional<std::string> body) {
    std::lock_guard lock(mutex_);
    answerBody_ = std::move(body);
}

void AdService::report(Exchange& exchange, const std::string& kind) const {
    exchange.record.type = "ad." + kind;
    counters_.increment("ad." + kind);
    // Only "page" gets a readable document; every other kind is answered with the GIF.
    if (kind == "page") {
        replies::html(exchange.response, "Tavo广告", "<h1>广告页面</h1><p>这是一个示例广告。</p>");
    } else {
        replies::gif(exchange.response);
    }
}

}  // namespace server
