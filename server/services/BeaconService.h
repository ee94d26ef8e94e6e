#pragma once
// The statistics beacon "/stat.gif": counts every play report ("stat.gif", and
// "stat.gif:<vid>" per video) and answers a 1×1 GIF, whatever the query holds.

#include "server/support/Counters.h"
#include "server/exchange/Exchange.h"

namespace server {

class BeaconService {
public:
    explicit BeaconService(Counters& counters) : counters_(counters) {}
    void handle(Exchange& exchange) const;

private:
    Counters& counters_;
};

}  // namespace server
