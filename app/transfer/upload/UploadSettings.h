#pragma once
// The upload's configuration: the upload API host, the signing salt, the FTP account, the
// client address the posts carry, and the conversion hosts a check answer may name.
//
// Secrets (the salt, the FTP password) come from the configuration and go only where they
// are used; nothing here logs them. A conversion host is used only when its name is on the
// allow-list "upload.conversionHosts": a check answer names the host that receives the FTP
// password and the user's "user_hex", so a name off the list is refused, never contacted.
// "upload.conversionHttp" and "upload.conversionFtp", when set, say where this build reaches
// the HTTP and FTP services of every allowed host (the stand-in server and the local FTP
// server); empty, the host's own name is used, as on the site.

#include <optional>
#include <string>
#include <string_view>

namespace tavo {

class UploadSettings {
public:
    // "<hosts.upload><path>": the upload API host's address of `path`.
    static std::string uploadApiUrl(std::string_view path);
    static std::string signingSalt();  // "salts.upload"
    static std::string clientIp();     // "upload.clientIp"
    static std::string ftpUser();      // "upload.ftpUser"
    static std::string ftpPassword();  // "upload.ftpPassword"

    static bool isConversionHostAllowed(std::string_view host);
    // "http://<host>" or the configured stand-in; nothing for a host off the list.
    static std::optional<std::string> conversionHttpBase(std::string_view host);
    // "<host>" or the configured "address:port"; nothing for a host off the list.
    static std::optional<std::string> conversionFtpAddress(std::string_view host);
};

}  // namespace tavo
