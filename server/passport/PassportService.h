#pragma once
// The account passport: sign-in ("/t-signin2"), registration ("/sb/comTavo-reg"), the
// name check ("/AjaxRegisterAuth.do"), captcha pictures ("/getcode.do") and the question
// whether an account needs a captcha ("/ajax/showTavoCaptcha").
//
// Answer codes: 1 success; sign-in -1004 wrong password, -100128 no such account, -100512
// captcha needed or wrong (after three failed sign-ins of an account); registration -3
// wrong captcha, -2 bad name, -4 bad password, -5 name taken. The captcha check answers
// "<callback>(false)" while the account must give a captcha, "<callback>(true)" otherwise.

#include <map>
#include <mutex>

#include "server/exchange/Exchange.h"
#include "server/passport/AccountStore.h"
#include "server/passport/CaptchaStore.h"

namespace server {

class PassportService {
public:
    PassportService(AccountStore& accounts, CaptchaStore& captchas) : accounts_(accounts), captchas_(captchas) {}

    void signIn(Exchange& exchange);
    void registerAccount(Exchange& exchange);
    void checkName(Exchange& exchange) const;
    void captchaPicture(Exchange& exchange);
    void captchaNeeded(Exchange& exchange) const;

    static constexpr int kFailuresBeforeCaptcha = 3;

private:
    bool needsCaptcha(const std::string& name) const;
    static bool validName(const std::string& name);

    AccountStore& accounts_;
    CaptchaStore& captchas_;
    mutable std::mutex mutex_;             // guards failures_; worker threads
    std::map<std::string, int> failures_;  // failed sign-ins in a row, by account name
};

}  // namespace server
