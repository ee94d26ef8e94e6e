// Interim form until the play dispatch lands: opening an item shows nothing.
#include "app/services/Video.h"
#include "app/shell/VQAppDelegate.h"

namespace tavo {

void VQAppDelegate::playVideo(const std::shared_ptr<Video>&, int) {}

}  // namespace tavo
