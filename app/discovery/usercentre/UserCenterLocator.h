#pragma once
// The user centre's region in its header: asks the site where the user is, a moment after
// the relocate button starts spinning, and shows the answer (or why there is none) on the
// region label. Every ask sends its own request, the answers landing in turn on the same
// label. The answers come to the centre, the owner of the request object, which passes
// them on. Main thread only.

#include <memory>

#include "app/discovery/usercentre/UserCenterHeaderView.h"
#include "app/services/ProtocolTools.h"
#include "platform/foundation/Value.h"

namespace tavo {

class UserCenterLocator {
public:
    static constexpr double kDelay = 2.0;

    UserCenterLocator(std::shared_ptr<UserCenterHeaderView> header, std::weak_ptr<ProtocolTools> protocol)
        : header_(std::move(header)), protocol_(std::move(protocol)) {}
    // An ask still waiting is dropped.
    ~UserCenterLocator();
    UserCenterLocator(const UserCenterLocator&) = delete;
    UserCenterLocator& operator=(const UserCenterLocator&) = delete;

    // The button spins and the region is asked `kDelay` seconds later.
    void startGetLocation();
    // The relocate button: a new ask, or offline the no-network toast and the failed text.
    void relocate();
    void locationAnswer(const platform::Dictionary& result);
    void locationFailed();

private:
    std::shared_ptr<UserCenterHeaderView> header_;  // the centre's table header; main thread
    std::weak_ptr<ProtocolTools> protocol_;         // the centre's request object
};

}  // namespace tavo
