#pragma once
// Closes the connection of a request before any byte of its answer is written, as a peer
// whose process died would. cpp-httplib hands handlers no socket, so the socket is found
// among the process's descriptors by its two loopback ports.

namespace server {

class ConnectionDropper {
public:
    // True when the connection was found and shut down.
    static bool drop(int localPort, int remotePort);
};

}  // namespace server
