#pragma once
// The servers the client services talk to, from the configuration ("hosts.*"), each an
// address with its scheme ("http://host:port"), so that the client can run against the
// stand-in server on one machine.

#include <string>

namespace tavo {

struct ServiceHosts {
    static std::string api();               // signed JSON API
    static std::string app();               // app API (feedback), bind requests
    static std::string web();               // main web host: video pages, related-videos page
    static std::string passport();          // sign-in and the captcha-needed check
    static std::string passportRegister();  // registration and the name check
    static std::string passportCaptcha();   // captcha pictures
    static std::string playInfo();          // the files of a video, one per quality
    static std::string ads();               // pre-roll ads

    // The site itself, as the passport knows it.
    static std::string siteDomain();        // a bare domain name
    static std::string homePage();          // the referer of passport requests
    static std::string registerCallback();  // the page a registration reports back to

    // Signed-request URL formats: two "%@" slots for the client description and the JSON.
    static std::string cachedApiUrl();  // the request types that go through the cache policy
    static std::string publicApiUrl();  // most request types
    static std::string appApiUrl();     // feedback
};

}  // namespace tavo
