#pragma once
// The user in the desktop's browser, on the outside service's consent page that the app
// opened last: the page's "授权" link comes back to the app, as the browser hands it over.

#include <gtest/gtest.h>

#include <httplib.h>

#include <regex>
#include <string>

#include "platform/services/UrlOpener.h"
#include "platform/ui/Application.h"

namespace tavo::testing {

inline void agreeOnWebConsentPage(const std::string& serverBaseUrl) {
    const auto& opened = platform::UrlOpener::sharedInstance()->openedURLs();
    ASSERT_FALSE(opened.empty());
    const std::string page = opened.back();
    ASSERT_EQ(page.rfind(serverBaseUrl + "/oauth2/authorize?", 0), 0u) << page;
    httplib::Client client(serverBaseUrl);
    auto answer = client.Get(page.substr(serverBaseUrl.size()));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    std::smatch link;
    ASSERT_TRUE(std::regex_search(answer->body, link, std::regex("id=\"allow\" href=\"([^\"]+)\"")));
    std::string address = std::regex_replace(link[1].str(), std::regex("&amp;"), "&");
    platform::Application::shared().openURL(address, "browser");
}

}  // namespace tavo::testing
