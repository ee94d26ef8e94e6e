#include "app/services/ServiceHosts.h"

#include "platform/foundation/Config.h"

namespace tavo {
namespace {
std::string host(const char* key) { return platform::Config::shared().text(key); }
}  // namespace

std::string ServiceHosts::api() { return host("hosts.api"); }
std::string ServiceHosts::app() { return host("hosts.app"); }
std::string ServiceHosts::web() { return host("hosts.mobile"); }
std::string ServiceHosts::passport() { return host("hosts.passport"); }

}  // namespace tavo
