#pragma once
// Movie addresses as the screens hand them over: a file URL ("file:///folder/name.mp4") for
// a file on the device, a remote URL for a movie on the site. A bare path is taken as a file.

#include <optional>
#include <string>

namespace tavo {

class FileUrl {
public:
    // A URL for an address: kept when it has a scheme and a host, else a file URL of the path.
    static std::string urlForAddress(const std::string& address);
    // The file path of a file URL, none for a remote one.
    static std::optional<std::string> filePathOfUrl(const std::string& url);
    // The file URL of an absolute path.
    static std::string fileUrlOfPath(const std::string& path);
};

}  // namespace tavo
