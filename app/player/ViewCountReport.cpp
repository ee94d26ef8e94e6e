#include "app/player/ViewCountReport.h"

#include <utility>

#include "app/services/VVTools.h"
#include "app/services/Video.h"
#include "platform/foundation/RunLoop.h"

namespace tavo {

void ViewCountReport::sendDue(const std::shared_ptr<Video>& video) {
    if (std::exchange(due_, false)) send(video);
}

void ViewCountReport::send(const std::shared_ptr<Video>& video) {
    if (!video) return;
    // Made on a later turn: the first picture is drawn when this turn ends, and the report's
    // request (with the client information it gathers) would hold it back.
    platform::RunLoop::main().post([flvid = video->flvid().value_or(""), cid = video->cid().value_or(""),
                                    textid = video->textid().value_or(""), token = Video::getToken(video->playURL())] {
        VVTools::sharedInstance()->reportVV(flvid, cid, textid, token);
    });
}

void ViewCountReport::watchFirstPicture(const std::shared_ptr<platform::FrameSink>& output,
                                        std::function<std::shared_ptr<Video>()> playing) {
    std::weak_ptr<platform::FrameSink> weakOutput = output;
    firstPicture_ = output->observe([this, weakOutput, playing = std::move(playing)] {
        auto watched = weakOutput.lock();
        if (!watched || watched->presentedCount() == 0) return;
        // Ending the watch ends this closure: what it needs is taken first.
        ViewCountReport* report = this;
        auto video = playing();
        report->firstPicture_.cancel();
        report->sendDue(video);
    });
}

}  // namespace tavo
