#pragma once
// The program's pages in the platform's application store, in the store's own scheme
// "itms-apps": the page of the program (for updates) and its review page. Below system
// version 7.0 (compared as text) the store took the older WebObjects forms. The store
// hosts, the program's store name and identifier are configuration ("store.*").
//
// Opening goes through one opener, the platform's URL opener unless a test installs its
// own. Main thread.

#include <functional>
#include <string>

namespace tavo {

class StorePage {
public:
    static std::string updateUrl();
    static std::string reviewUrl();

    using Opener = std::function<bool(const std::string& url)>;
    static bool open(const std::string& url);
    // Replaces the opener (nullptr: the platform's URL opener again).
    // Kept for callers to come; nothing in the app calls it yet.
    static void setOpener(Opener opener);
};

}  // namespace tavo
