/*
 * Holds the keyboard's picture names, builds the text code for an emoticon, and looks up pictures
 * by file name. The lookup goes through the name check first, so a refused name never reaches the
 * bundle.
 */
#include "app/detail/Emoticons.h"

#include <algorithm>

#include "platform/foundation/Text.h"
#include "platform/graphics/BundleImages.h"

namespace tavo {

const std::vector<std::string>& Emoticons::entries() {
    static const std::vector<std::string> names = {
        "awesome.png",   "badluck.png", "bye.png",       "contempt.png", "cute.png",    "daze.png",
        "dive.png",      "dizzy.png",   "doubt.png",     "drop.png",     "excited.png", "fil.png",
        "good.png",      "grief.png",   "grievance.png", "grimace.png",  "guise.png",   "indecent.png",
        "jiong.png",     "kiss.png",    "laugh.png",     "laughing.png", "lovely.png",  "moving.png",
        "nosebleed.png", "proud.png",   "rage.png",      "revel.png",    "scare.png",   "shy.png",
        "sleep.png",     "sleep2.png",  "snicker.png",   "sorry.png",    "trick.png",   "up.png"};
    return names;
}

// "cute" becomes "[`x_cute`]". The name is inserted unchecked, so it must come without its ".png".
std::string Emoticons::codeFor(std::string_view name) { return "[`x_" + std::string(name) + "`]"; }

bool Emoticons::isSafePictureName(std::string_view fileName) {
    constexpr std::string_view kExtension = ".png";
    // A bare ".png" is refused because no stem would be left. "x_cute.png" passes with the stem
    // "x_cute", while "a/b.png" and "a.b.png" fail on the "/" and the inner dot.
    if (fileName.size() <= kExtension.size() || !platform::hasSuffix(fileName, kExtension)) return false;
    std::string_view stem = fileName.substr(0, fileName.size() - kExtension.size());
    return std::all_of(stem.begin(), stem.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::shared_ptr<platform::Image> Emoticons::pictureForFileName(std::string_view fileName) {
    if (!isSafePictureName(fileName)) return nullptr;
    return platform::BundleImages::shared()->find(fileName);
}

}  // namespace tavo
