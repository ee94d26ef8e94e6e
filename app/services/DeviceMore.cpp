/*
 * Answers questions about the device from the platform's current Device, with mail and camera
 * support as fixed answers. The version checks share compareNumerically(), which walks two texts
 * side by side and compares runs of digits by value, and they reject an empty version before
 * comparing.
 */
#include "app/services/DeviceMore.h"

#include <cstdlib>

#include "app/services/Tools.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Text.h"

namespace tavo {
namespace {
const std::string& model() { return platform::Device::current()->model(); }
const std::string& systemVersion() { return platform::Device::current()->systemVersion(); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool DeviceMore::isiPhone() { return model() == "iPhone"; }
bool DeviceMore::isiPad() { return model() == "iPad"; }
bool DeviceMore::isiPodTouch() { return model() == "iPod touch"; }
bool DeviceMore::supportSendMail() { return false; }
bool DeviceMore::supportCamera() { return true; }
std::uint64_t DeviceMore::freeMemory() { return platform::Device::current()->freeMemory(); }

std::uint64_t DeviceMore::usedMemory() { return platform::Device::current()->processMemory().residentBytes; }

std::string DeviceMore::modelNameLowerCase() { return platform::lowercased(model()); }
// strtod stops where the number ends, so "6.1.3" gives 6.1; the third part is lost, and ordering
// versions needs compareNumerically().
double DeviceMore::systemVersionByFloat() { return std::strtod(systemVersion().c_str(), nullptr); }

int DeviceMore::compareNumerically(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            while (i < a.size() && a[i] == '0') ++i;
            while (j < b.size() && b[j] == '0') ++j;
            // Leading zeros are already skipped, so "07" and "7" leave the same run, and a run of
            // zeros only is empty and sorts below any other number.
            std::size_t endA = i, endB = j;
            while (endA < a.size() && isDigit(a[endA])) ++endA;
            while (endB < b.size() && isDigit(b[endB])) ++endB;
            // Without leading zeros the longer run is the larger number: for "7.0" against "10.0"
            // the lengths are 1 and 2, so the answer is -1. Nothing is converted to an integer, so
            // long runs cannot overflow.
            if (endA - i != endB - j) return endA - i < endB - j ? -1 : 1;
            if (int order = a.substr(i, endA - i).compare(b.substr(j, endB - j)); order != 0) return order;
            i = endA;
            j = endB;
        } else {
            if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
            ++i;
            ++j;
        }
    }
    // One text ran out with everything equal so far, and the one with characters left sorts later:
    // "7.0.1" comes after "7.0".
    if (i < a.size()) return 1;
    return j < b.size() ? -1 : 0;
}

bool DeviceMore::systemVersionLowerThan(std::string_view version) {
    return !version.empty() && compareNumerically(systemVersion(), version) < 0;
}
bool DeviceMore::systemVersionHigherThan(std::string_view version) {
    return !version.empty() && compareNumerically(systemVersion(), version) > 0;
}
bool DeviceMore::systemVersionNotHigherThan(std::string_view version) {
    return !version.empty() && (systemVersion() == version || systemVersionLowerThan(version));
}
bool DeviceMore::systemVersionNotLowerThan(std::string_view version) {
    return !version.empty() && (systemVersion() == version || systemVersionHigherThan(version));
}

std::optional<std::string> DeviceMore::macaddress() { return Tools::macaddress(); }

}  // namespace tavo
