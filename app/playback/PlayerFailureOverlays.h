#pragma once
// The embedded player's two failure overlays: the load failure with its reload button,
// which stays until the video gets past it, and the notice naming the video that plays
// instead of one without a playable file, which leaves by itself after a few seconds.
// Each is made from its interface file when it shows and dropped when it goes. Main
// thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace tavo {

class PlayInvalidException;
class PlayLoadingException;

class PlayerFailureOverlays : public platform::Object {
    TAVO_OBJECT(PlayerFailureOverlays, platform::Object)
public:
    static constexpr double kNoticeSeconds = 3.0;

    ~PlayerFailureOverlays() override;

    // The load failure of `code` over the whole of `host`, under `below` when it is given;
    // its reload works for `page`. False when its interface file cannot be read.
    bool showLoadFailure(platform::View& host, platform::View* below, std::int32_t code,
                         const std::shared_ptr<platform::ViewController>& page);
    void hideLoadFailure();
    // The notice over `host`, naming the video that plays now.
    void showSkipNotice(platform::View& host, const std::string& playingTitle);
    void hideSkipNotice();

    const std::shared_ptr<PlayLoadingException>& loadFailure() const { return loadFailure_; }
    const std::shared_ptr<PlayInvalidException>& skipNotice() const { return skipNotice_; }

private:
    std::shared_ptr<PlayLoadingException> loadFailure_;
    std::shared_ptr<PlayInvalidException> skipNotice_;
    char noticeTimerTag_ = 0;  // tag of the notice's delayed removal
};

}  // namespace tavo
