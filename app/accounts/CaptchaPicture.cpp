/*
 * Builds the captcha picture's address with a new random number for each load, so a cached picture
 * of the same kind does not match it, and hands it to the image view's loader.
 */
#include "app/accounts/CaptchaPicture.h"

#include "app/services/RandomNumbers.h"
#include "app/services/ServiceHosts.h"
#include "app/services/Tools.h"
#include "platform/foundation/Text.h"
#include "platform/services/ImageViewLoading.h"

namespace tavo {

std::string CaptchaPicture::address(std::string_view kind) {
    return ServiceHosts::passportCaptcha() + "/getcode.do?t=" + Tools::urlEncode(kind) +
           platform::format("&rnd=%d", randomInt32());
}

void CaptchaPicture::load(const std::shared_ptr<platform::ImageView>& view, std::string_view kind) {
    // With no image view, nothing is requested.
    if (view) platform::ImageViewLoading::setImageWithURL(view, address(kind));
}

}  // namespace tavo
