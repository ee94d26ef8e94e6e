#pragma once
// The answers of the faults that have no bound: the gzip bomb and the endless body. Each is
// the real answer, as the route made it (a JSON body or a file's bytes), followed by
// blanks, so a client without a limit of its own takes a picture or a JSON answer that
// still reads; only the size tells. Both cost the server next to nothing: the bomb sends
// about a thousandth of what it inflates to, the endless body writes blanks as the
// connection takes them and stops when the client hangs up (or the server stops).

#include "server/Fault.h"
#include "server/exchange/HttpForward.h"
#include "server/support/StopSignal.h"

namespace server {

class UnboundedAnswer {
public:
    // Replaces the route's answer in `response` with the fault's (GzipBomb or EndlessBody).
    static void replace(const Fault& fault, httplib::Response& response, const StopSignal& stopping);
};

}  // namespace server
