/*
 * Passes the load to ImageViewLoading and, once it completes, adds a fade transition to the view's
 * layer if the picture came from no cache.
 */
#include "app/kit/FadeInPicture.h"

#include "platform/services/ImageViewLoading.h"
#include "platform/ui/Animation.h"

namespace tavo {

using namespace platform;

void FadeInPicture::setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
                                    std::shared_ptr<Image> placeholder, double duration) {
    // The callback holds the view weakly, so a pending load does not keep it alive through this
    // capture.
    std::weak_ptr<ImageView> weak = view;
    ImageViewLoading::setImageWithURL(view, url, std::move(placeholder),
                                      [weak, duration](const ImageLoadResult& result) {
                                          auto shown = weak.lock();
                                          // No fade when the view is gone, the load brought no
                                          // image or the picture was cached.
                                          if (!shown || !result.image || result.cacheType != ImageCacheType::None)
                                              return;
                                          auto fade = make<Transition>();
                                          fade->type = TransitionType::Fade;
                                          fade->duration = duration;
                                          shown->layer()->addAnimation(fade, kKey);
                                      });
}

}  // namespace tavo
