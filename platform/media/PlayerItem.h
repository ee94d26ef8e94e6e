#pragma once
// One playable address for a QueuePlayer: a progressive movie over http(s) (read with
// range requests when the player seeks), an HLS playlist, or a file inside the app's
// folders. Anything else fails.
//
// An item starts loading when it becomes its player's current item; its status goes from
// unknown (0) to ready (1) once the source is open and its streams known, or to failed
// (2) with an error, on the main thread. The duration is not a number until ready. The
// loaded range is the span buffered from the last seek position on.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Observable.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaTime.h"

namespace platform {

class MediaPipeline;

// Posted on the main thread when an item played to its end; object: the item.
constexpr const char* kPlayerItemDidPlayToEndTimeNotification = "PlayerItemDidPlayToEndTimeNotification";

class PlayerItem final : public Object {
    TAVO_OBJECT(PlayerItem, Object)
public:
    enum Status { StatusUnknown = 0, StatusReadyToPlay = 1, StatusFailed = 2 };

    static std::shared_ptr<PlayerItem> playerItemWithURL(std::string url);
    PlayerItem() = default;
    ~PlayerItem() override;

    // Main thread.
    const std::string& url() const { return url_; }
    int status() const { return status_.get(); }
    // `initial`: also called at once with the current status.
    [[nodiscard]] Subscription observeStatus(std::function<void(int status)> observer, bool initial = true);
    const std::optional<Error>& error() const { return error_; }
    MediaTime duration() const { return duration_; }
    std::vector<MediaTimeRange> loadedTimeRanges() const;

private:
    friend class QueuePlayer;
    // QueuePlayer, main thread.
    void startLoading();
    void stopLoading();
    const std::shared_ptr<MediaPipeline>& pipeline() const { return pipeline_; }
    void fail(Error error);

    std::string url_;
    Observable<int> status_{StatusUnknown};      // main thread
    std::optional<Error> error_;                 // main thread
    MediaTime duration_ = MediaTime::invalid();  // main thread
    std::shared_ptr<MediaPipeline> pipeline_;    // owned while loading; main thread
    std::uint64_t load_ = 0;                     // which load reports belong to; main thread
};

}  // namespace platform
