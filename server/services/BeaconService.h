#pragma once
// The statistics beacon "/stat.gif": counts every play report ("stat.gif", and
// "stat.gif:<vid>" per video), hands its "vid" to the site's own count of plays, and answers
// a 1×1 GIF, whatever the query holds; when that count could not keep the play, an error
// page instead, so that the client keeps the report and sends it again later.

#include <functional>
#include <string>

#include "server/support/Counters.h"
#include "server/exchange/Exchange.h"

namespace server {

class BeaconService {
public:
    // A play of the video the report names (any text; the count knows its own videos); false
    // when it could not be kept.
    using PlayCount = std::function<bool(const std::string& vid)>;

    BeaconService(Counters& counters, PlayCount countPlay) : counters_(counters), countPlay_(std::move(countPlay)) {}
    void handle(Exchange& exchange) const;

private:
    Counters& counters_;
    PlayCount countPlay_;
};

}  // namespace server
