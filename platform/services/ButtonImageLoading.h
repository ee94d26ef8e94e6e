#pragma once
// A button's background picture for one control state, from an address, through the
// shared remote-image loader (the top banner's pages are buttons).
//
// Each state is its own slot: loading the highlighted picture leaves the normal one's
// load alone, and giving a state another address cancels only that state's load, whose
// answer then never lands. The placeholder is set for the state at once and stays when
// the load fails. The picture is decoded for the button's bounds as they are when it is
// given the address (the screen's for a button not laid out yet). Main thread.

#include <memory>
#include <string>

#include "platform/services/ImageLoading.h"
#include "platform/ui/Button.h"

namespace platform {

class ButtonImageLoading {
public:
    static void setBackgroundImageWithURL(const std::shared_ptr<Button>& button, const std::string& url,
                                          unsigned state = ControlStateNormal,
                                          std::shared_ptr<Image> placeholder = nullptr,
                                          ImageLoadCompletion completion = {});
    static void cancelBackgroundImageLoad(const Button& button, unsigned state = ControlStateNormal);
    // The address the state was last given, "" when none.
    static std::string backgroundImageURL(const Button& button, unsigned state = ControlStateNormal);
};

}  // namespace platform
