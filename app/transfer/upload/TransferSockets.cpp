/*
 * Keeps open and let-go socket descriptors and sums the bytes unacknowledged on both. A socket let
 * go with data outstanding still counts until closeLetGo closes it.
 */
#include "app/transfer/upload/TransferSockets.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavo {

namespace {

// Sent or not, what the peer has not acknowledged; 0 when the socket cannot say.
int unacknowledgedOn(int socket) {
    int held = 0;
    return ::ioctl(socket, SIOCOUTQ, &held) == 0 ? held : 0;
}

}  // namespace

int TransferSockets::letGo(int socket) {
    std::erase(open_, socket);
    // SHUT_WR lets queued bytes go out before the stream ends; if it fails, the socket is closed
    // at once.
    if (unacknowledgedOn(socket) > 0 && ::shutdown(socket, SHUT_WR) == 0) {
        letGo_.push_back(socket);
        return 0;
    }
    return ::close(socket);
}

std::int64_t TransferSockets::unacknowledged() const {
    std::int64_t held = 0;
    for (const int socket : open_) held += unacknowledgedOn(socket);
    for (const int socket : letGo_) held += unacknowledgedOn(socket);
    return held;
}

void TransferSockets::cut() const {
    for (const int socket : open_) ::shutdown(socket, SHUT_RDWR);
    for (const int socket : letGo_) ::shutdown(socket, SHUT_RDWR);
}

void TransferSockets::closeLetGo() {
    for (const int socket : letGo_) ::close(socket);
    // The system may reuse these numbers, so a later cut must not find them here.
    letGo_.clear();
}

}  // namespace tavo
