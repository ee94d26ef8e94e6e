/*
 * Reads the upload's settings from the shared configuration on each call, keeping no copy. Both
 * conversion address methods first pass the host through isConversionHostAllowed, then choose
 * between the configured replacement and the host's own name.
 */
#include "app/transfer/upload/UploadSettings.h"

#include "platform/foundation/Config.h"
#include "platform/foundation/Text.h"

namespace tavo {

namespace {
const platform::Config& config() { return platform::Config::shared(); }
}  // namespace

std::string UploadSettings::uploadApiUrl(std::string_view path) {
    return config().text("hosts.upload") + std::string(path);
}

std::string UploadSettings::signingSalt() { return config().text("salts.upload"); }

std::string UploadSettings::clientIp() { return config().text("upload.clientIp"); }

std::string UploadSettings::ftpUser() { return config().text("upload.ftpUser"); }

std::string UploadSettings::ftpPassword() { return config().text("upload.ftpPassword"); }

bool UploadSettings::isConversionHostAllowed(std::string_view host) {
    // An empty name is refused before either form of the list is read.
    if (host.empty()) return false;
    // A list in the file, or names joined by "," in TAVO_UPLOAD_CONVERSIONHOSTS.
    if (const std::string names = config().text("upload.conversionHosts"); !names.empty()) {
        for (const std::string& name : platform::split(names, ","))
            if (name == host) return true;
        // A non-empty text list settles the matter: the array form below is not consulted as well.
        return false;
    }
    const platform::Value& allowed = config().all()["upload"]["conversionHosts"];
    // With neither form configured, every host is refused. Names must match whole and exactly,
    // including case.
    if (!allowed.isArray()) return false;
    for (const platform::Value& name : allowed.array())
        if (name.isText() && name.text() == host) return true;
    return false;
}

std::optional<std::string> UploadSettings::conversionHttpBase(std::string_view host) {
    if (!isConversionHostAllowed(host)) return std::nullopt;
    const std::string standIn = config().text("upload.conversionHttp");
    return standIn.empty() ? "http://" + std::string(host) : standIn;
}

std::optional<std::string> UploadSettings::conversionFtpAddress(std::string_view host) {
    if (!isConversionHostAllowed(host)) return std::nullopt;
    // Unlike the HTTP base, the host's name is returned with no scheme in front.
    const std::string standIn = config().text("upload.conversionFtp");
    return standIn.empty() ? std::string(host) : standIn;
}

}  // namespace tavo
