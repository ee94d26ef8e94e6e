#pragma once
// The one sender of the recommend feed's two requests (the top banner and the sections).
// It rebroadcasts every outcome as "<protocol>ResultNotification" whose object is a
// ResultDictionary {"resultValue": bool, "data": the answer or the failure dictionary}, so
// any screen can listen without owning the request. Lives for the process; main thread.

#include <memory>
#include <optional>

#include "app/services/ProtocolTools.h"
#include "platform/foundation/Object.h"

namespace tavo {

class HomeDataHelper : public platform::Object, public ProtocolToolsDelegate {
    TAVO_OBJECT(HomeDataHelper, platform::Object)
public:
    using Dictionary = platform::Dictionary;

    static std::shared_ptr<HomeDataHelper> sharedHelper();

    // true: the stored answer (none when nothing is stored); false: sends the request and
    // answers none.
    std::optional<Dictionary> getTopRecommendFromeCache(bool fromCache);
    std::optional<Dictionary> getRecommendVideosFromeCache(bool fromCache);
    void getTopRecommend();
    void getRecommendVideos();

    void protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const Dictionary& userInfo) override;

private:
    void broadcast(const Dictionary& userInfo, bool success, platform::Value data);
    ProtocolTools& protocolTools();

    std::shared_ptr<ProtocolTools> protocolTools_;  // owned, made on first use; main thread
};

}  // namespace tavo
