#pragma once
// Decides whether a play cycle begins with pre-roll ads, fetches them and sends their
// reports. The decision follows the switch stored in the settings store ("ad_switch",
// "1" meaning on), which every cycle fetches again for the next one; only the very first
// cycle, with nothing stored, waits for the switch's answer. Ads come from the ad server as
// `AdModule` records. Every request goes through the manager's own queue with a 20 s
// time-out, which is also the longest its whole answer may take, and a largest answer that
// fits what it carries; an answer past it is not read, and the cycle goes on without ads as
// for any answer that says nothing usable. A failure never cancels the others. Main thread.

#include <memory>
#include <string>

#include "app/player/AdModule.h"
#include "app/player/VQAdManagerDelegate.h"
#include "platform/foundation/Object.h"

namespace platform {
class HttpRequest;
class RequestQueue;
}  // namespace platform

namespace tavo {

class Video;

class VQAdManager : public platform::Object {
    TAVO_OBJECT(VQAdManager, platform::Object)
public:
    static constexpr double kRequestTimeOut = 20;
    // `type`: 0 the video page and full-screen players, 1 the topic player (no ads, no
    // cellular prompt).
    static constexpr int kTypeTopicPlayer = 1;

    VQAdManager();
    ~VQAdManager() override;

    std::shared_ptr<VQAdManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQAdManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    const std::shared_ptr<Video>& video() const { return video_; }

    // The decision for a cycle: answers the delegate, at once or after a request.
    void requestAdSwitch(const std::shared_ptr<Video>& video);
    void requestAd(const std::shared_ptr<Video>& video);
    // The advertiser's exposure: its address as given (the position is not sent).
    void requestUserExposure(double position, const std::string& url);
    // The site's own exposure and click, with the device's ad id and the module's arguments.
    void requestTavoExposure(const AdModule& module, const std::string& url);
    void requestTavoClick(const AdModule& module);
    void cancelAllRequest();

    // The parts of the ad request's "json" form field, each a JSON text.
    static std::string paramWithVideo(const Video& video);
    static std::string paramWithUserInfo();
    static std::string acsuid();
    // The whole form field.
    static std::string adRequestJson(const Video& video);
    // The ad server's address for one request: time and a random part keep caches away.
    static std::string adRequestUrl();

private:
    void send(const std::shared_ptr<platform::HttpRequest>& request, const char* protocol);
    void requestFinishedAd(const std::shared_ptr<platform::HttpRequest>& request);
    void requestFailedAd(const std::shared_ptr<platform::HttpRequest>& request);
    void switchAnswered(const std::shared_ptr<platform::HttpRequest>& request);
    void adsAnswered(const std::shared_ptr<platform::HttpRequest>& request);
    void answer(const std::optional<AdModule::List>& modules);
    static std::string siteReportUrl(const std::string& address, const AdModule& module);

    std::weak_ptr<VQAdManagerDelegate> delegate_;  // not owned: the engine
    int type_ = 0;
    std::shared_ptr<platform::RequestQueue> requestQueue_;  // owned, started at creation
    std::shared_ptr<Video> video_;                          // the video of the current decision
    bool switchDecides_ = false;  // nothing was stored: the switch's answer decides this cycle
};

}  // namespace tavo
