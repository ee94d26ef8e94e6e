#pragma once
// The sockets libcurl opens for one transfer (through its open and close callbacks), so that
// the transfer can tell how much of what it wrote the server has acknowledged, and cut
// every connection on a cancel.
//
// libcurl closes an upload's data connection as soon as it has written the last bytes, and
// waits for the server's reply after that; a closed socket can no longer say how much it
// still holds. So a socket libcurl lets go of while bytes are still unacknowledged is only
// shut for writing (the server sees the end of the data just as with a close, after the
// bytes still queued) and kept, counted, until `closeLetGo`.
//
// The transfer's thread only (libcurl calls back on it).

#include <cstdint>
#include <vector>

namespace tavo {

class TransferSockets {
public:
    TransferSockets() = default;
    TransferSockets(const TransferSockets&) = delete;  // libcurl's callbacks hold `this`
    TransferSockets& operator=(const TransferSockets&) = delete;
    ~TransferSockets() { closeLetGo(); }

    void opened(int socket) { open_.push_back(socket); }
    // libcurl is done with `socket`; what close(2) returns.
    int letGo(int socket);
    // Bytes written to the sockets, those libcurl let go of included, that the peer has not
    // acknowledged yet.
    std::int64_t unacknowledged() const;
    // Shuts every socket down, so that nothing waits on a link that is no longer wanted.
    void cut() const;
    // Closes the sockets libcurl let go of.
    void closeLetGo();

private:
    std::vector<int> open_;
    std::vector<int> letGo_;
};

}  // namespace tavo
