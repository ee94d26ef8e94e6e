#pragma once
// Captcha pictures of the passport. Each picture shows a fresh four-character code; the
// codes of the last few pictures are accepted (the registration form does not say which
// picture the user saw), case-insensitively. Tests read the last code.

#include <deque>
#include <mutex>
#include <string>

namespace server {

class CaptchaStore {
public:
    // A new code and its PNG picture.
    std::string issue(std::string& png);
    bool accepts(const std::string& text) const;
    std::string lastCode() const;

private:
    static std::string render(const std::string& code);

    mutable std::mutex mutex_;  // worker threads issue and check
    std::deque<std::string> recent_;
};

}  // namespace server
