/*
 * Sorts addresses by the text around "://" and adds or cuts the file prefix as plain text, with no
 * escaping in either direction.
 */
#include "app/services/FileUrl.h"

#include <string_view>

namespace tavo {

namespace {

constexpr std::string_view kFileScheme = "file://";

}  // namespace

std::string FileUrl::urlForAddress(const std::string& address) {
    const auto scheme = address.find("://");
    if (scheme != std::string::npos && scheme > 0) {
        const auto hostStart = scheme + 3;
        const bool hasHost = hostStart < address.size() && address[hostStart] != '/';
        if (hasHost) return address;
        return fileUrlOfPath(address.substr(hostStart));  // "file:///path": the path alone counts
    }
    return fileUrlOfPath(address);
}

std::optional<std::string> FileUrl::filePathOfUrl(const std::string& url) {
    if (!url.starts_with(kFileScheme)) return std::nullopt;
    return url.substr(kFileScheme.size());
}

std::string FileUrl::fileUrlOfPath(const std::string& path) { return std::string(kFileScheme) + path; }

}  // namespace tavo
