/*
 * Picks the first step of a play cycle by testing conditions in a fixed order, the first match
 * winning. One overload works on plain values; the other gathers them from the live state.
 */
#include "app/player/CycleOpening.h"

#include "app/player/CellularPrompt.h"
#include "app/player/PlayListManager.h"
#include "app/services/Tools.h"
#include "app/services/VVTools.h"
#include "app/services/Video.h"

namespace tavo {

CycleOpening::Step CycleOpening::firstStep(const Situation& situation) {
    // Comes first because a local file needs no connection: it plays even with no network and the
    // prompt due.
    if (situation.localFile) return Step::kPlayLocal;
    if (!situation.networkAvailable) return Step::kFailNoNetwork;
    if (situation.cellularPromptDue) return Step::kAskCellular;
    return Step::kRequest;
}

CycleOpening::Step CycleOpening::firstStep(const PlayListManager& list, int adType) {
    return firstStep(
        {list.isOffline() || list.isUnUpload(), Tools::isNetworkAvailable(), CellularPrompt::isDue(adType)});
}

void CycleOpening::countLocalView(const PlayListManager& list, const std::shared_ptr<Video>& video) {
    // A local recording also plays locally, but is not counted here.
    if (!list.isOffline() || !video) return;
    VVTools::sharedInstance()->reportVV(video->flvid().value_or(""), video->cid().value_or(""),
                                        video->textid().value_or(""), video->token().value_or(""));
}

}  // namespace tavo
