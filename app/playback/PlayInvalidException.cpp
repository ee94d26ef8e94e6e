/*
 * Loads the skip notice from its interface file, after which initUI can fill in the label bound
 * there.
 */
#include "app/playback/PlayInvalidException.h"

#include "app/player/PlayListManager.h"
#include "app/services/Video.h"
#include "platform/ui/InterfaceLoader.h"

namespace tavo {

std::shared_ptr<PlayInvalidException> PlayInvalidException::load() {
    auto objects = platform::InterfaceLoader::load("PlayInvalidException", nullptr);
    if (!objects || objects->empty()) return nullptr;
    // Null as well when the first object is of another class.
    return std::dynamic_pointer_cast<PlayInvalidException>(objects->front());
}

void PlayInvalidException::initUI() {
    auto next = PlayListManager::sharedInstance()->nextPlayItem();
    // A next item without a title empties the label.
    if (next && nextTitleL_) nextTitleL_->setText(next->title().value_or(""));
}

}  // namespace tavo
