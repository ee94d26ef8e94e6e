#pragma once
// Opens outside addresses: the store page, the outside services' apps, web pages.
//
// Only http, https and the outside services' own schemes (configuration
// "urlOpener.schemes") are handed on; anything else (file:, javascript:, data:, unknown
// schemes, texts with blanks or control characters) is refused. An accepted address goes
// to the desktop's opener (xdg-open, started with an argument vector, never through a
// shell) when there is a desktop (DISPLAY or WAYLAND_DISPLAY), xdg-open is on PATH and
// the hand-off is enabled ("urlOpener.desktop", TAVO_URLOPENER_DESKTOP=0 in tests);
// otherwise one log line names its scheme. Every accepted address is recorded, in order,
// so tests see what the app opened. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"

namespace platform {

class UrlOpener final : public Object {
    TAVO_OBJECT(UrlOpener, Object)
public:
    static std::shared_ptr<UrlOpener> sharedInstance();
    // Addresses longer than this are refused: nothing the app opens comes near it.
    static constexpr std::size_t kMaxUrlLength = 8192;

    UrlOpener();

    bool canOpenURL(std::string_view url) const;
    // False when the address is refused.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return opened_; }

    void setDesktopHandOff(bool enabled) { desktopHandOff_ = enabled; }
    // The scheme in lower case; nothing when the text does not start with one.
    static std::optional<std::string> schemeOf(std::string_view url);

private:
    bool handToDesktop(const std::string& url) const;

    std::vector<std::string> schemes_;  // allowed, lower case; main thread
    bool desktopHandOff_ = true;        // main thread
    std::vector<std::string> opened_;   // main thread
};

}  // namespace platform
