#pragma once
// The older ad request, which VQAdManager replaced and no screen makes any more: it posts
// the video's details and the signed-in user's id to the older ad server and drops the
// answer. Its "json" form field is written by the JSON writer, so a title or an id cannot
// change the object; absent details go in as null. Main thread.

#include <memory>
#include <string>

#include "platform/foundation/Object.h"

namespace platform {
class RequestQueue;
}  // namespace platform

namespace tavo {

class Video;

class AdManager : public platform::Object {
    TAVO_OBJECT(AdManager, platform::Object)
public:
    static constexpr double kRequestTimeOut = 20;
    static constexpr const char* kOlderAdPath = "/api/api.ad_old.json";

    AdManager();
    ~AdManager() override;

    void requestAd(const Video& video);
    // The "json" form field: video_info, client_info (with VQAdManager's acsuid) and
    // user_info {"user_id": the stored "user_id"}.
    static std::string requestJson(const Video& video);
    // Answers parsed so far (each then dropped).
    int answersRead() const { return answersRead_; }

private:
    std::shared_ptr<platform::RequestQueue> requestQueue_;  // owned; main thread
    int answersRead_ = 0;                                   // main thread
};

}  // namespace tavo
