#pragma once
// Questions about the device and its system version.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavo {

class DeviceMore {
public:
    static bool isiPhone();
    // Kept for callers to come; nothing in the app calls these yet.
    static bool isiPad();
    static bool isiPodTouch();
    static bool supportTelephone() { return isiPhone(); }
    static bool supportSendSMS() { return isiPhone(); }
    static bool supportSendMail();  // no mail composer on this platform
    static bool supportCamera();    // the capture session always has a source
    static std::uint64_t freeMemory();
    // Kept for callers to come; nothing in the app calls it yet.
    static std::uint64_t usedMemory();  // resident bytes; 0 when unknown

    // Kept for callers to come; nothing in the app calls these yet.
    static std::string modelNameLowerCase();
    static double systemVersionByFloat();
    // NO for an empty version; otherwise the system version's order against it, numbers
    // inside the texts compared by value ("6.1.3" < "7.0" < "7.0.1" < "10.0").
    static bool systemVersionLowerThan(std::string_view version);
    static bool systemVersionHigherThan(std::string_view version);
    // Kept for callers to come; nothing in the app calls these yet.
    static bool systemVersionNotHigherThan(std::string_view version);
    static bool systemVersionNotLowerThan(std::string_view version);
    static std::optional<std::string> macaddress();

    // <0, 0, >0 as `a` sorts before, with or after `b`, runs of digits compared by value.
    static int compareNumerically(std::string_view a, std::string_view b);
};

}  // namespace tavo
