#pragma once
// The movie writer's pull-driven feed, for a source that hands samples over as fast as the
// writer takes them rather than at a camera's pace (a movie file; the camera never uses it).
// Once enabled, each input whose callback is set is asked on a queue of its own for one more
// sample at a time, for as long as the asset writer records, has room and the feed is not
// paused; an input whose callback answers false has no more and is not asked again. Asking
// ends with the recording, or when the feed goes. Set the callbacks before enabling; main
// thread.

#include <atomic>
#include <functional>
#include <memory>

#include "platform/foundation/DispatchQueue.h"
#include "platform/media/MovieWriter.h"

namespace tavo {

class MoviePullFeed {
public:
    using InputReadyCallback = std::function<bool()>;

    void setVideoCallback(InputReadyCallback callback) { state_->video.callback = std::move(callback); }
    void setAudioCallback(InputReadyCallback callback) { state_->audio.callback = std::move(callback); }
    void enable(std::shared_ptr<platform::MovieWriter> writer);
    bool isPaused() const { return state_->paused; }
    void setPaused(bool paused) { state_->paused = paused; }

private:
    struct Input {
        InputReadyCallback callback;
        std::shared_ptr<platform::DispatchQueue> queue;  // made when the feed is enabled
        bool finished = false;                           // on the queue: the callback said no more
    };
    struct State {
        Input video;
        Input audio;
        std::atomic<bool> paused{false};
        std::shared_ptr<platform::MovieWriter> writer;  // set once, when enabled
    };
    static void askForMoreData(const std::weak_ptr<State>& weak, Input State::*input);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tavo
