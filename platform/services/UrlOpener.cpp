/*
 * Decides whether an address may leave the app and, if so, records it and tries to start the
 * desktop's opener on it. openURL runs canOpenURL first, so only an address that passed the
 * length, character and scheme checks reaches the record and the child process. The allowed
 * schemes are gathered in the constructor, and both sides of the scheme comparison are in lower
 * case. A hand-off that fails changes only the log: openURL still returns true, since its result
 * tells acceptance, not delivery.
 */
#include "platform/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/foundation/Config.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Text.h"

extern char** environ;

namespace platform {
namespace {

bool isSchemeCharacter(char c, bool first) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::optional<std::string> findOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    for (const std::string& folder : split(path, ":")) {
        // An empty PATH entry means the current folder to a shell; skipping it keeps a program in
        // the working directory from being picked.
        if (folder.empty()) continue;
        std::string candidate = folder + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

bool hasDesktop() {
    // A variable that is set but empty counts as no desktop.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

}  // namespace

std::shared_ptr<UrlOpener> UrlOpener::sharedInstance() { return platform::sharedInstance<UrlOpener>(); }

UrlOpener::UrlOpener() {
    schemes_ = {"http", "https"};
    for (const Value& scheme : Config::shared().all()["urlOpener"]["schemes"].array())
        if (scheme.isText()) schemes_.push_back(lowercased(scheme.text()));
    desktopHandOff_ = boolValueOfText(Config::shared().text("urlOpener.desktop", "1"));
}

std::optional<std::string> UrlOpener::schemeOf(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i)
        if (!isSchemeCharacter(url[i], i == 0)) return std::nullopt;
    return lowercased(url.substr(0, colon));
}

bool UrlOpener::canOpenURL(std::string_view url) const {
    if (url.size() > kMaxUrlLength) return false;
    // A blank or control character would let one address pose as another to the opener.
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }))
        return false;
    auto scheme = schemeOf(url);
    return scheme && std::find(schemes_.begin(), schemes_.end(), *scheme) != schemes_.end();
}

bool UrlOpener::openURL(const std::string& url) {
    if (!canOpenURL(url)) {
        logWarning("url-opener", "refused an address (scheme '" + schemeOf(url).value_or("none") + "')");
        return false;
    }
    opened_.push_back(url);
    // The dereference relies on canOpenURL having already found a scheme in this same text.
    if (!handToDesktop(url)) logInfo("url-opener", "no desktop opener: " + *schemeOf(url) + " address not opened");
    return true;
}

bool UrlOpener::handToDesktop(const std::string& url) const {
    if (!desktopHandOff_ || !hasDesktop()) return false;
    auto opener = findOnPath("xdg-open");
    if (!opener) return false;
    // The list must end with a null pointer, and its entries point into opener and url, which both
    // outlive the spawn call.
    std::vector<char*> argv = {opener->data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, opener->c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reaped off the main thread: the opener may wait for a browser to start.
    DispatchQueue::global(DispatchQueue::Priority::Background).async([child] {
        // Without this wait the ended child would stay behind as a zombie process.
        int status = 0;
        ::waitpid(child, &status, 0);
    });
    return true;
}

}  // namespace platform
