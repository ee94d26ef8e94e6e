/*
 * Sends the two form posts that change or delete an already published video, and reports how each
 * ended. A public call builds its signed fields first; send() then either reports a build error at
 * once or starts the post. An answer is judged by handleRequestResponseWithString, while a post
 * that got none goes through handleRequestErrorWithUserInfo. Nothing is kept between calls: the
 * video and the callbacks live in the request's blocks.
 */
#include "app/transfer/upload/UploadManagerVideo.h"

#include "app/transfer/upload/SignedFields.h"
#include "app/transfer/upload/StringParser.h"
#include "app/transfer/upload/UploadApi.h"
#include "app/transfer/upload/UploadKeys.h"
#include "app/transfer/upload/UploadSettings.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Text.h"
#include "platform/net/HttpRequest.h"

namespace tavo {

using platform::Dictionary;
using platform::Error;

namespace {

// Tags past the fifth are dropped without an error: "a,b,c,d,e,f" is posted as tags0 to tags4,
// holding a to e.
constexpr std::size_t kMostTags = 5;

void send(const char* path, const UploadManagerVideo::VideoPtr& video, const platform::Result<Dictionary>& params,
          UploadManagerVideo::SuccessBlock success, UploadManagerVideo::ErrorBlock error) {
    TAVO_ASSERT_MAIN_THREAD();
    // When the fields could not be built, the error callback runs before the calling method
    // returns, so callers must be ready for it that early.
    if (!params) {
        if (error) error(video, params.error());
        return;
    }
    auto request = UploadApi::formPost(UploadSettings::uploadApiUrl(path) + UploadApi::userHexQuery(),
                                       StringParser::getParsedJsonWithParamDic(*params), false,
                                       UploadManagerVideo::kTimeOutSeconds);
    // The block captures by value, so the video and callbacks stay alive until the answer comes.
    // The body alone decides between success and error here; no HTTP status is looked at.
    request->setCompletionBlock([video, success, error](const std::shared_ptr<platform::HttpRequest>& done) {
        if (auto failed = UploadManagerVideo::handleRequestResponseWithString(done->responseString())) {
            if (error) error(video, *failed);
        } else if (success) {
            success(video);
        }
    });
    request->setFailedBlock([video, error](const std::shared_ptr<platform::HttpRequest>& failed) {
        const auto& cause = failed->error();
        // The request may fail without giving a cause; the error then has code 0 and the text "no
        // answer".
        UploadManagerVideo::handleRequestErrorWithUserInfo(
            video, error, Error{"HttpRequest", cause ? cause->code() : 0, cause ? cause->description() : "no answer"});
    });
    request->startAsynchronous();
}

}  // namespace

void UploadManagerVideo::updateWithVideo(const VideoPtr& video, SuccessBlock success, ErrorBlock error) {
    // A null video ends the call with no post and no callback.
    if (!video) return;
    send(upload::kUpdatePath, video, updateParams(*video), std::move(success), std::move(error));
}

void UploadManagerVideo::deleteWithVideo(const VideoPtr& video, SuccessBlock success, ErrorBlock error) {
    if (!video) return;
    send(upload::kDeletePath, video, deleteParams(*video), std::move(success), std::move(error));
}

void UploadManagerVideo::handleRequestErrorWithUserInfo(const VideoPtr& video, const ErrorBlock& error,
                                                        const Error& cause) {
    if (error) error(video, cause);
}

platform::Result<Dictionary> UploadManagerVideo::updateParams(const Video& video) {
    SignedFields fields;
    fields.required(upload::kVid, video.flvid()).whenPresent("author", video.user_id());
    fields.optional("content", video.introduce()).optional("subject", video.title());
    // Missing or empty tags add no tag field at all.
    if (const MaybeText& tags = video.tags(); tags && !tags->empty()) {
        const auto parts = platform::split(*tags, ",");
        for (std::size_t i = 0; i < parts.size() && i < kMostTags; ++i)
            fields.required(("tags" + std::to_string(i)).c_str(), parts[i]);
    }
    return fields.result();
}

platform::Result<Dictionary> UploadManagerVideo::deleteParams(const Video& video) {
    return SignedFields().required("ids", video.flvid()).result();
}

std::optional<Error> UploadManagerVideo::handleRequestResponseWithString(const std::optional<std::string>& body) {
    // Tested before parsing, because an empty body would otherwise fall under the next line's
    // error. A body that is absent skips the parse and does end there.
    if (body && body->empty()) return Error{upload::kServerCannotRespond, 0, ""};
    auto parsed = body ? platform::json::parse(*body) : std::nullopt;
    if (!parsed || !parsed->isDictionary()) return Error{upload::kServerHasNoResponse, 0, ""};
    const Dictionary& answer = parsed->dictionary();
    const auto result = UploadApi::resultCodeOf(answer.get(upload::kResult));
    // A missing code is an empty optional and so never equals the accepted value. For example, a
    // "result" of -302 with "errormsg" "x" gives an error with domain "x" and code -302.
    if (result == upload::kResultAccepted) return std::nullopt;
    return Error{answer.get(upload::kErrorMessage).stringValue(), result.value_or(0), ""};
}

}  // namespace tavo
