#pragma once
// The process-wide keeper of the site's channel list.
//
// It asks the server once per run (again only after a failure, when the network comes
// back, or when a screen calls update explicitly) and keeps the newest list in the
// settings store under "ChannelListKey", normalised to texts. A stored list is replaced
// only by an answer with a higher "version_code" and at least one channel; each such
// replacement is announced once with "channelListUpdatedNotification". Without a stored
// list the built-in one serves. Readers always get the home entry first.
//
// updateStatus: 0 nothing fetched yet or the last request failed, 1 a request in flight,
// 2 an answer arrived in this run. The reachability observation ends with the first
// answer. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/services/Channel.h"
#include "app/services/ProtocolTools.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Subscription.h"
#include "platform/foundation/Value.h"

namespace tavo {

class ChannelListManager : public platform::Object, public ProtocolToolsDelegate {
    TAVO_OBJECT(ChannelListManager, platform::Object)
public:
    using Channels = std::vector<std::shared_ptr<Channel>>;

    // The single instance, with its API client, its reachability observation and the
    // version of the stored list.
    static std::shared_ptr<ChannelListManager> sharedManager();

    void update();
    // Home entry first; starts a request when none was made or the last one failed.
    Channels getChannelList();

    static platform::Value getChannelListFromCache();  // nil when nothing is stored
    static Channels defaultChannelList();
    static platform::Dictionary checkNullForChannelList(const platform::Dictionary& answer);
    static std::string stringValue(const platform::Value& value);

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;
    void reachabilityChanged(const platform::Notification& notification);

    int updateStatus() const { return updateStatus_; }
    int currentVersionCode() const { return currentVersionCode_; }

private:
    void start();

    std::shared_ptr<ProtocolTools> protocolTools_;  // owned; main thread, as all fields
    platform::Subscription reachability_;           // until the first answer
    int updateStatus_ = 0;
    int currentVersionCode_ = 0;
};

}  // namespace tavo
