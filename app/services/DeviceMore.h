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
    static bool isiPad();
    static bool isiPodTouch();
    static bool supportTelephone() { return isiPhone(); }
    static bool supportSendSMS() { return isiPhone(); }
    static bool supportSendMail();  // no mail composer on this platform
    static bool supportCamera();    // the capture session always has a source
    static std::uint64_t freeMemory();
    static std::uint64_t usedMemory();  // resident bytes; 0 when unknown

    static std::string modelNameLowerCase();
    static double systemVersionByFloat();
    // NO for an empty version; otherwise the system version's order against it, numbers
    // inside the texts compared by value ("6.1.3" < "7.0" < "7.0.1" < "10.0").
    static bool systemVersionLowerThan(std::string_view version);
    static bool systemVersionHigherThan(std::string_view version);
    static bool systemVersionNotHigherThan(std::string_view version);
    static bool systemVersionNotLowerThan(std::string_view version);
    static std::optional<std::string> macaddress();

    // <0, 0, >0 as `a` sorts before, with or after `b`, runs of digits compared by value.
    static int compareNumerically(std::string_view a, std::string_view b);
};

}  // namespace tavo
