/*
 * Turns a stop or a finish of the engine into one play record and hands it to
 * LocalPlayRecordManager, which decides where it is kept.
 */
#include "app/player/PlayHistoryRecord.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "app/player/LocalPlayRecordManager.h"
#include "app/player/PlayListManager.h"
#include "app/services/Video.h"
#include "platform/foundation/Value.h"

namespace tavo {

void PlayHistoryRecord::write(const std::shared_ptr<Video>& video, const PlayListManager& list, bool finished,
                              double position) {
    if (!video || list.isUnUpload() || (finished_ && !finished)) return;
    finished_ = finished;
    if (list.isSingle() || list.isSeries()) video->setVtype(list.isAlbum() ? "0" : std::to_string(list.videoType()));
    // The duration is text in milliseconds, the position a number of seconds: finishing "125900"
    // records 125, stopping at 61.8 records 61.
    const std::int64_t seconds = finished ? platform::integerValueOfText(video->duration().value_or("")) / 1000
                                          : static_cast<std::int64_t>(std::trunc(position));
    LocalPlayRecordManager::sharedInstance()->addPlayRecordWith({video}, {seconds});
}

}  // namespace tavo
