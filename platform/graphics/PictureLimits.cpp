/*
 * Checks an announced size against both limits; a zero or negative side is refused too.
 */
#include "platform/graphics/PictureLimits.h"

#include <string>

#include "platform/foundation/Log.h"

namespace platform {

bool PictureLimits::admit(PixelSize size) const {
    // The area is computed in 64 bits, since the product of two int sides can overflow an int.
    if (size.width > 0 && size.height > 0 && size.width <= maxSide && size.height <= maxSide &&
        std::int64_t(size.width) * size.height <= maxPixels)
        return true;
    logWarning("graphics",
               "picture of " + std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels refused");
    return false;
}

}  // namespace platform
