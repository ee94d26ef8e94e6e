#include "app/recording/MoviePullFeed.h"

#include <chrono>
#include <thread>

#include "platform/foundation/MainThread.h"

namespace tavo {

namespace {

// How long the feed waits before it asks again a writer that is paused, not recording yet or
// full.
constexpr auto kRetry = std::chrono::milliseconds(10);

}  // namespace

void MoviePullFeed::enable(std::shared_ptr<platform::MovieWriter> writer) {
    TAVO_ASSERT_MAIN_THREAD();
    if (!writer) return;
    state_->writer = std::move(writer);
    for (auto input : {&State::video, &State::audio}) {
        auto& feed = (*state_).*input;
        if (!feed.callback || feed.queue) continue;
        feed.queue = platform::DispatchQueue::serial(input == &State::video ? "tavo.movie-writer.video-feed"
                                                                            : "tavo.movie-writer.audio-feed");
        askForMoreData(state_, input);
    }
}

// One round of asking on the input's own queue; the next round is queued behind it, so that a
// feed let go in between ends the asking.
void MoviePullFeed::askForMoreData(const std::weak_ptr<State>& weak, Input State::*input) {
    auto state = weak.lock();
    if (!state) return;
    ((*state).*input).queue->async([weak, input] {
        auto state = weak.lock();
        if (!state) return;
        auto& feed = (*state).*input;
        if (feed.finished) return;
        const auto& writer = *state->writer;
        auto status = writer.status();
        if (status != platform::MovieWriter::Status::Unknown && status != platform::MovieWriter::Status::Writing)
            return;
        auto takes = [&] { return writer.isRecording() && !state->paused; };
        while (takes() && writer.isReadyForMoreMediaData()) {
            if (!feed.callback()) {
                feed.finished = true;
                return;
            }
        }
        std::this_thread::sleep_for(kRetry);
        askForMoreData(weak, input);
    });
}

}  // namespace tavo
