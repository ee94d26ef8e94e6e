#pragma once
// The site's binding of a QQ or microblog identity to a site account
// ("/cooperate/api/outerLoginBind.php"). The client proves the request with a token:
// md5(md5("name" + name + "tag" + tag + "uid" + uid) + "." + salt), the name unescaped,
// the salt the configuration's "salts.bind", read once when the service is made.
//
// Answers: code 1 with "userid", "user_hex", "nickname" and "ufaceurl" (when the account has
// a picture); -2 the token does not match; -3 an unknown tag or an empty uid; -4 the identity
// is refused. The first binding of an identity creates its site account ("<tag>_<uid>").

#include <mutex>
#include <set>
#include <string>

#include "server/exchange/Exchange.h"
#include "server/passport/AccountStore.h"

namespace server {

class OuterLoginBindService {
public:
    explicit OuterLoginBindService(AccountStore& accounts);

    void bind(Exchange& exchange);
    // Identities the site will not bind (tests: a refused binding).
    void refuse(const std::string& tag, const std::string& uid);
    void clearRefusals();

    static std::string expectedToken(const std::string& tag, const std::string& uid, const std::string& name,
                                     const std::string& salt);

private:
    AccountStore& accounts_;
    const std::string salt_;
    mutable std::mutex mutex_;       // guards refused_; worker threads and tests
    std::set<std::string> refused_;  // "tag/uid"
};

}  // namespace server
