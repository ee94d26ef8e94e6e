#pragma once
// The published-video posts of the upload queue: update a video's title, description and
// tags on the site, or delete it. Each post keeps the video and its two callbacks and calls
// exactly one of them on the main thread:
//   success(video)       "result" is 1 (-302 is a failure here; only the uploader takes it)
//   error(video, error)  domain = the answer's "errormsg", code = its "result" (0 when
//                        missing); "Server can not response." (0) for an empty answer;
//                        "Server have no response." (0) for an answer that is not a JSON
//                        object, an HTML page among them; the request's own error when the
//                        post got no answer; and, without a post, the Error of a request
//                        that cannot be made (a signed value missing).
// A missing callback is not called. The posts use the request's default time-out of 30 s.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/services/Video.h"
#include "platform/foundation/Error.h"

namespace tavo {

class UploadManagerVideo {
public:
    using VideoPtr = std::shared_ptr<Video>;
    using SuccessBlock = std::function<void(const VideoPtr&)>;
    using ErrorBlock = std::function<void(const VideoPtr&, const platform::Error&)>;
    static constexpr double kTimeOutSeconds = 30;

    static void updateWithVideo(const VideoPtr& video, SuccessBlock success, ErrorBlock error);
    static void deleteWithVideo(const VideoPtr& video, SuccessBlock success, ErrorBlock error);

    static platform::Result<platform::Dictionary> updateParams(const Video& video);
    static platform::Result<platform::Dictionary> deleteParams(const Video& video);
    // What an answer's body means: nothing on success, else the error.
    static std::optional<platform::Error> handleRequestResponseWithString(const std::optional<std::string>& body);
    // A post that failed without an answer: the error callback, when there is one, with
    // the post's own error.
    static void handleRequestErrorWithUserInfo(const VideoPtr& video, const ErrorBlock& error,
                                               const platform::Error& cause);
};

}  // namespace tavo
