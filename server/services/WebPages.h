#pragma once
// The site's web pages as the client's browser sees them: stand-ins with a title, a
// picture and a link on to a second page, that second page, and a long article (about
// 200 KB of text, the same bytes on every run) for the browser's bench.

#include <string>

#include "server/exchange/Exchange.h"

namespace server {

class WebPages {
public:
    static constexpr const char* kMorePath = "/web/more.html";
    static constexpr const char* kArticlePath = "/web/article.html";
    static constexpr const char* kAgreementPath = "/info/intro.html";

    // A page of the site: `title` as its title and heading.
    void page(Exchange& exchange, const std::string& title) const;
    // Where the stand-in pages link to.
    void more(Exchange& exchange) const;
    void article(Exchange& exchange) const;
    // The usage agreement that registration asks users to accept.
    void agreement(Exchange& exchange) const;

    // The article's document, as served.
    static const std::string& articleHtml();
};

}  // namespace server
