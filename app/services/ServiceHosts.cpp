/*
 * Builds the addresses of the client's requests. Each call reads its host from the configuration
 * again, so nothing is kept here between calls, and the three signed URL formats join such a host
 * to a fixed path and the query that signedUrl appends.
 */
#include "app/services/ServiceHosts.h"

#include "platform/foundation/Config.h"

namespace tavo {
namespace {
std::string host(const char* key) { return platform::Config::shared().text(key); }
std::string signedUrl(const std::string& host, const char* path) { return host + path + "?client_info=%@&json=%@"; }
}  // namespace

std::string ServiceHosts::api() { return host("hosts.api"); }
std::string ServiceHosts::app() { return host("hosts.app"); }
std::string ServiceHosts::web() { return host("hosts.mobile"); }
std::string ServiceHosts::passport() { return host("hosts.passport"); }
std::string ServiceHosts::playInfo() { return host("hosts.playInfo"); }
std::string ServiceHosts::ads() { return host("hosts.ads"); }
std::string ServiceHosts::passportRegister() { return host("hosts.passportRegister"); }
std::string ServiceHosts::passportCaptcha() { return host("hosts.passportCaptcha"); }
std::string ServiceHosts::siteDomain() { return host("site.domain"); }
std::string ServiceHosts::homePage() { return host("site.homePage"); }
std::string ServiceHosts::registerCallback() { return host("site.registerCallback"); }
std::string ServiceHosts::cachedApiUrl() { return signedUrl(api(), "/api/api.mainTavo.php"); }
std::string ServiceHosts::publicApiUrl() { return signedUrl(api(), "/api/api.client_public.php"); }
std::string ServiceHosts::appApiUrl() { return signedUrl(app(), "/api/api.app.php"); }

}  // namespace tavo
