/*
 * Turns a fatal libjpeg error into a long jump, so control never returns to the library call that
 * failed.
 */
#include "platform/graphics/JpegErrors.h"

namespace platform {

void JpegErrors::jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

}  // namespace platform
