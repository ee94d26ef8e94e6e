/*
 * Loads a picture into an image view over a placeholder and fades it in when no cache supplied it.
 */
#include "app/discovery/FadingPicture.h"

#include "platform/graphics/BundleImages.h"
#include "platform/services/ImageViewLoading.h"
#include "platform/ui/Animation.h"

namespace tavo {

using namespace platform;

void FadingPicture::load(const std::shared_ptr<ImageView>& view, const std::string& url) {
    // Held weakly, so this callback does not keep a discarded view alive.
    std::weak_ptr<ImageView> weakView = view;
    ImageViewLoading::setImageWithURL(view, url, imageNamed(kPlaceholder), [weakView](const ImageLoadResult& result) {
        auto picture = weakView.lock();
        // Failed loads and cached pictures appear without a fade.
        if (!picture || !result.image || result.cacheType != ImageCacheType::None) return;
        auto fade = make<Transition>();
        fade->type = TransitionType::Fade;
        fade->duration = kFadeDuration;
        fade->curve = TimingCurve::linear();
        picture->layer()->addAnimation(fade, kFadeKey);
    });
}

}  // namespace tavo
