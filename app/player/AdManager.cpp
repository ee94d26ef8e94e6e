/*
 * Builds a JSON text from a video, the client information and the stored user id, and posts it
 * through a request queue this object owns. Answers come back through the queue's handler, which
 * counts those that parse and keeps nothing else. That handler holds a bare pointer to this
 * object, so the destructor must detach it.
 */
#include "app/player/AdManager.h"

#include "app/player/VQAdManager.h"
#include "app/services/ServiceHosts.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/services/Video.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/RequestQueue.h"

namespace tavo {

using platform::Dictionary;
using platform::Value;

namespace {

// An absent detail keeps its key with an explicit null; an empty text stays an empty text.
Value textOrNull(const MaybeText& text) { return text ? Value(*text) : Value::null(); }

}  // namespace

AdManager::AdManager() {
    requestQueue_ = platform::make<platform::RequestQueue>();
    requestQueue_->setRequestDidFinishHandler([this](const std::shared_ptr<platform::HttpRequest>& request) {
        // Read and dropped: nothing uses the older answer.
        if (platform::json::parse(request->responseData())) ++answersRead_;
    });
    requestQueue_->setRequestDidFailHandler([](const std::shared_ptr<platform::HttpRequest>&) {});
}

AdManager::~AdManager() {
    // Handlers go before the cancelling, so that nothing it sets off can call back into an object
    // being destroyed.
    requestQueue_->clearHandlers();
    requestQueue_->cancelAllOperations();
}

std::string AdManager::requestJson(const Video& video) {
    const Dictionary videoInfo{{"vid", textOrNull(video.flvid())},        {"tag", textOrNull(video.tags())},
                               {"title", textOrNull(video.title())},      {"duration", textOrNull(video.duration())},
                               {"user_id", textOrNull(video.user_id())},  {"cid", textOrNull(video.cid())},
                               {"opera_id", textOrNull(video.opera_id())}};
    // Parsed back from text so that it nests as an object instead of a quoted string; text that
    // does not parse gives an empty object.
    const Value clientInfo =
        platform::json::parse(Tools::getAdClientInfo(VQAdManager::acsuid())).value_or(Value(Dictionary{}));
    const Dictionary userInfo{{"user_id", StorageTools::valueForKey("user_id").stringValue()}};
    return platform::json::write(Value(
        Dictionary{{"video_info", Value(videoInfo)}, {"client_info", clientInfo}, {"user_info", Value(userInfo)}}));
}

void AdManager::requestAd(const Video& video) {
    auto request = platform::HttpRequest::withUrl(ServiceHosts::ads() + kOlderAdPath);
    request->setMethod(platform::HttpRequest::Method::Post);
    // The whole object travels as the text of one form field.
    request->addPostValue("json", Value(requestJson(video)));
    request->setTimeOutSeconds(kRequestTimeOut);
    requestQueue_->addOperation(request);
}

}  // namespace tavo
