/*
 * Hands a button's background picture for one control state to the shared loader's bindings, where
 * the button and the state together name the slot that loading, cancelling and the address lookup
 * refer to.
 */
#include "platform/services/ButtonImageLoading.h"

#include "platform/services/RemoteImageLoader.h"

namespace platform {

void ButtonImageLoading::setBackgroundImageWithURL(const std::shared_ptr<Button>& button, const std::string& url,
                                                   unsigned state, std::shared_ptr<Image> placeholder,
                                                   ImageLoadCompletion completion) {
    if (!button) return;
    // The setter holds the button weakly, so it does not keep the button alive, and a picture that
    // comes after the button is gone is dropped. The state is captured with it, so the picture
    // lands in the state it was asked for.
    std::weak_ptr<Button> weak = button;
    RemoteImageLoader::sharedInstance()->bindings().bind(
        // A background picture is stretched over the button.
        button, state, url, pictureFitForPlace(button->bounds().size), placeholder,
        [weak, state](const std::shared_ptr<Image>& image) {
            if (auto target = weak.lock()) target->setBackgroundImage(image, state);
        },
        std::move(completion));
}

void ButtonImageLoading::cancelBackgroundImageLoad(const Button& button, unsigned state) {
    RemoteImageLoader::sharedInstance()->bindings().cancel(&button, state);
}

std::string ButtonImageLoading::backgroundImageURL(const Button& button, unsigned state) {
    return RemoteImageLoader::sharedInstance()->bindings().url(&button, state);
}

}  // namespace platform
