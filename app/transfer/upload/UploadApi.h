#pragma once
// The uploader's form posts to the upload API: the check on the upload API host, which
// names the conversion hosts, then the save and the update of the video's information on
// the first of them. Each post carries one signed JSON text ("json"), the client address
// ("clientip") and, for the save only, "product_type"; the user's "user_hex" goes
// percent-encoded in the query. Posts never retry and time out after 10 s.
//
// Every answer ends in exactly one call of the handler, on the main thread: the accepted
// answer's dictionary, or an Error of the domain "NSVideoUploadDomain" with the uploader's
// failure code:
//   2  the post failed without an answer (no connection, a time-out, a dropped connection)
//   5  a save answer without "vid"
//   6  "result" missing or neither 1 nor -302; a check answer without "conv_hosts"
//   11 an empty answer, a text that is not a JSON object (an HTML page among them), an
//      answer whose fields have the wrong kind, a "vid" that is no video id (VideoId), or
//      a conversion host off the allow-list
// A request that cannot be made (a signed value missing, a conversion host off the
// allow-list) also answers 11, at once and without a post: a post with fields left out
// would be refused by the site or mean something else, and a host off the list must not
// receive the user's "user_hex".
// Destroying the object or `cancel` cancels every post in flight; no handler runs after.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/records/VQUploadVideo.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {
class HttpRequest;
}

namespace tavo {

class UploadApi : public platform::Object {
    TAVO_OBJECT(UploadApi, platform::Object)
public:
    // The uploader's failure codes that an answer can give.
    enum FailureCode : int {
        kRequestFailed = 2,
        kNoVid = 5,
        kNotAccepted = 6,
        kUnreadable = 11,
    };
    static constexpr double kTimeOutSeconds = 10;

    using Answer = platform::Result<platform::Dictionary>;
    using Handler = std::function<void(Answer)>;

    // What the uploader keeps of an accepted check answer.
    struct CheckAnswer {
        std::string conv_hosts;  // the hosts, joined by ";"
        std::string trans_type;  // "%d" of the answer's integer
        MaybeText video_type;    // the answer's value, as a record text
    };

    UploadApi() = default;
    ~UploadApi() override;
    UploadApi(const UploadApi&) = delete;  // the posts in flight are this object's
    UploadApi& operator=(const UploadApi&) = delete;

    void check(const VQUploadVideo& record, Handler handler);
    void save(const VQUploadVideo& record, Handler handler);
    void update(const VQUploadVideo& record, Handler handler);
    // One form post of the signed `params` to `url` (with "product_type" when asked); a
    // missing url or params answers their Error at once, without a post.
    void requestWithUrl(platform::Result<std::string> url, const platform::Result<platform::Dictionary>& params,
                        bool withProductType, Handler handler);
    void cancel();

    // The signed fields of each request, in order; a missing required value is an Error.
    static platform::Result<platform::Dictionary> checkParams(const VQUploadVideo& record);
    static platform::Result<platform::Dictionary> saveParams(const VQUploadVideo& record);
    static platform::Result<platform::Dictionary> updateParams(const VQUploadVideo& record);
    // Addresses: the upload API host's check, and the save and update on the first
    // conversion host of `convHosts` (an Error when that host is off the allow-list).
    static std::string checkUrl();
    static platform::Result<std::string> saveUrl(std::string_view convHosts);
    static platform::Result<std::string> updateUrl(std::string_view convHosts);
    // "?user_hex=<the stored value, percent-encoded>".
    static std::string userHexQuery();

    // An answer's body: accepted ("result" 1 or -302) or the failure code.
    static Answer handleRequestResponseWithString(const std::optional<std::string>& body);
    // The values of an accepted check answer; every host must be on the allow-list.
    static platform::Result<CheckAnswer> parseCheckAnswer(const platform::Dictionary& answer);
    // The "vid" of an accepted save answer: a video id (VideoId).
    static platform::Result<std::string> parseSaveAnswer(const platform::Dictionary& answer);
    // "result" read as an integer: a number, or a text of digits with an optional sign.
    static std::optional<std::int64_t> resultCodeOf(const platform::Value& result);
    // The first host of a host list: split at "&", or at ";" when that gives one part.
    static std::string requestGoodUrl(std::string_view hosts);

    static platform::Error failure(int code, std::string message);
    // A form post of a signed JSON text with the client address (and "product_type" when
    // asked), not yet started.
    static std::shared_ptr<platform::HttpRequest> formPost(const std::string& url, std::string json,
                                                           bool withProductType, double timeOutSeconds);

private:
    std::vector<std::weak_ptr<platform::HttpRequest>> posts_;  // in flight; main thread
};

}  // namespace tavo
