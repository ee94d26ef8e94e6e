#pragma once
// Interim form until the share flow lands: the single instance the launch creates, bound
// to the screen that shares. Its panel closes as soon as it opens: nothing is shared yet.

#include <cstdint>
#include <memory>

#include "app/accounts/ShareViewManagerDelegate.h"
#include "platform/foundation/Object.h"

namespace platform {
class ViewController;
}

namespace tavo {

class ShareViewManager : public platform::Object {
    TAVO_OBJECT(ShareViewManager, platform::Object)
public:
    static std::shared_ptr<ShareViewManager> sharedInstance();

    // Type 1 a video, 0 a topic.
    void initWithViewController(const std::shared_ptr<platform::ViewController>& controller, std::int32_t type);
    std::shared_ptr<ShareViewManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ShareViewManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<platform::ViewController> viewController() const { return controller_.lock(); }
    std::int32_t type() const { return type_; }
    // Records the engine's state, then opens the panel (which closes on the next turn of
    // the run loop, telling the delegate).
    void addShareView();
    std::int32_t playerState() const { return playerState_; }

private:
    std::weak_ptr<platform::ViewController> controller_;
    std::weak_ptr<ShareViewManagerDelegate> delegate_;
    std::int32_t type_ = 1;
    std::int32_t playerState_ = 0;
};

}  // namespace tavo
