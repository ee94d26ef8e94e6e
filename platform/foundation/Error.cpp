/*
 * Turns an errno number and the attempted action into an Error value.
 */
#include "platform/foundation/Error.h"

#include <cstring>

namespace platform {

Error Error::posix(std::string what, int number) {
    return Error{"posix", number, std::move(what) + ": " + std::strerror(number)};
}

}  // namespace platform
