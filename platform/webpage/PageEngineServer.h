#pragma once
// The page process's side of its socket: it says it is ready, then takes the web view's
// requests one at a time, has its PageEngine do each, and writes what the page noted on the
// way (the pictures it names) and then the answer, until the web view closes the socket.
//
// The requests come from the client, which keeps to PageMessage's forms; one that does not
// (a field missing, a size past the limits) ends the process rather than being guessed at.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/webpage/PageEngine.h"
#include "platform/webpage/PageMessage.h"

namespace platform {

class PageEngineServer {
public:
    // How the process ends, beside 0 (the web view closed the socket).
    static constexpr int kExitBrokenRequest = 2;
    static constexpr int kExitOutOfMemory = 3;
    static constexpr int kExitUnfenced = 4;  // the sandbox could not be entered

    PageEngineServer();

    // Serves the socket until the web view goes; the process's exit status.
    int run(int socket);
    // What to send for one request, notes first; nothing when the request is broken. A
    // request that needs more memory than the process may have throws std::bad_alloc.
    std::optional<std::vector<PageMessage>> handle(const PageMessage& request);

private:
    // Each reads its request's fields and adds its answer to `sent_`; false for a broken one.
    bool load(PageMessageReader& reader);
    bool picture(PageMessageReader& reader);
    bool layout(PageMessageReader& reader);
    bool draw(PageMessageReader& reader);
    bool linkAt(PageMessageReader& reader);

    PageEngine engine_;
    std::vector<PageMessage> sent_;  // for the request in hand: its notes, then its answer
};

}  // namespace platform
