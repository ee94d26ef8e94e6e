#pragma once
// The outside services' own servers, as far as the client reaches them: the consent page
// and token grant of each service ("/oauth2/authorize", "/oauth2/access_token"), the
// microblog's open API ("/2/users/show.json", "/2/statuses/upload_url_text.json",
// "/2/friendships/create.json"), QQ's user info and add-share ("/user/get_user_info",
// "/share/add_share") and Moxtel's share of an address ("/moxtel/share/url").
//
// Each service has one stand-in identity (tests may replace its profile). A token is good
// only for the service and identity it was granted to. Error forms are the services' own:
// the microblog's {"error", "error_code", "request"}, QQ's {"ret", "msg"}, Moxtel's
// {"error": {"code", "message"}}. The microblog refuses the same status twice (20019) and a
// second follow (20506). Tests may arm the next answer of a path with an error body.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "server/exchange/Exchange.h"

namespace server {

class OutsideApiService {
public:
    OutsideApiService();

    void consentPage(Exchange& exchange);
    void grantToken(Exchange& exchange);
    void microblogProfile(Exchange& exchange);
    void microblogPostUrlText(Exchange& exchange);
    void microblogFollow(Exchange& exchange);
    void qqUserInfo(Exchange& exchange);
    void qqAddShare(Exchange& exchange);
    void moxtelShareUrl(Exchange& exchange);

    // Tests: the identity's profile fields as the service answers them ("qq", "weibo", "moxtel").
    void setProfile(const std::string& service, platform::Dictionary profile);
    std::string uidOf(const std::string& service) const;
    // Tests: the next request of `path` is answered with `body` (HTTP `status`).
    void failNext(const std::string& path, platform::Dictionary body, int status = 400);
    void reset();

    // What the services received, for tests ("status" texts posted, screen names followed).
    std::vector<std::string> postedStatuses() const;
    std::vector<std::string> followedNames() const;

private:
    struct Identity {
        std::string uid;
        platform::Dictionary profile;
    };
    struct ArmedError {
        platform::Dictionary body;
        int status;
    };
    // The identity the token was granted to within `service`; nothing when it was not.
    std::optional<Identity> holder(const std::string& service, const std::string& token) const;
    bool knows(const std::string& service) const;
    bool answeredArmed(Exchange& exchange);
    // Answered for the request (armed error or a bad token): nothing more to do.
    bool microblogTokenRefused(Exchange& exchange);
    // Answered with the microblog's `code` when `value` was seen before; else it is noted.
    // The caller holds mutex_.
    static bool microblogRepeatRefused(Exchange& exchange, std::vector<std::string>& seen, const std::string& value,
                                       int code, const std::string& message);
    static std::map<std::string, Identity> standInIdentities();

    mutable std::mutex mutex_;                    // worker threads and tests
    std::map<std::string, Identity> identities_;  // by service
    std::map<std::string, std::string> tokens_;   // token → service
    std::map<std::string, ArmedError> armed_;     // by path
    std::vector<std::string> statuses_;
    std::vector<std::string> followed_;
};

}  // namespace server
