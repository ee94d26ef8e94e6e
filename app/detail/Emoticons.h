#pragma once
// The emoticon set and its code form, once for the whole client. In every text the client
// stores, sends or receives, an emoticon is the code "[`x_NAME`]"; only the comment lists
// turn codes into pictures. The keyboard's button shows "NAME.png", a posted comment the
// code's picture "x_NAME.png".
//
// A code arrives from other users, so the picture it names is looked up only when the name
// is made of letters, digits and "_" and ends in ".png": a code can name a picture of the
// bundle, never a path.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Image.h"

namespace tavo {

class Emoticons {
public:
    // The 36 picture names of the keyboard, in keyboard order ("awesome.png" ... "up.png").
    static const std::vector<std::string>& entries();
    // "[`x_NAME`]" for the emoticon NAME.
    static std::string codeFor(std::string_view name);
    // Whether a code's picture name may be looked up: letters, digits and "_", then ".png".
    static bool isSafePictureName(std::string_view fileName);
    // The picture of a code (the fileName of an image record); null when the name is not
    // safe or the bundle does not hold it.
    static std::shared_ptr<platform::Image> pictureForFileName(std::string_view fileName);
};

}  // namespace tavo
