#pragma once
// The passport's captcha picture in an image view: every load asks for a new picture (a
// fresh random number in the address), so a tap on the reload button shows another code.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/ImageView.h"

namespace tavo {

struct CaptchaPicture {
    // "/getcode.do?t=<kind>&rnd=<signed 32-bit random number>" on the captcha host.
    static std::string address(std::string_view kind);
    static void load(const std::shared_ptr<platform::ImageView>& view, std::string_view kind);
};

}  // namespace tavo
