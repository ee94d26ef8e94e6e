/*
 * Keeps the app's audio category and active state and passes on the loss of the output device.
 * Activation goes straight to AudioOutput as its pause state; a loss comes back through the
 * handler set in sharedInstance().
 */
#include "platform/media/AudioSession.h"

#include "platform/foundation/Singleton.h"
#include "platform/media/AudioOutput.h"

namespace platform {

std::shared_ptr<AudioSession> AudioSession::sharedInstance() {
    // The static makes the wiring happen once. The handler looks the session up only when it runs,
    // so this initializer is not entered again.
    static const bool wired = [] {
        AudioOutput::shared().setDeviceRemovedHandler([] { AudioSession::sharedInstance()->outputDeviceRemoved(); });
        return true;
    }();
    (void)wired;
    return platform::sharedInstance<AudioSession>();
}

// Brings the output in line with active_, which starts as true.
AudioSession::AudioSession() { AudioOutput::shared().setPaused(false); }

Result<void> AudioSession::setCategory(std::string_view category) {
    if (category != kCategoryPlayback && category != kCategorySoloAmbient)
        return MediaError::make(MediaError::NotAllowed, "unknown audio session category");
    category_ = std::string(category);
    return {};
}

void AudioSession::setActive(bool active) {
    active_ = active;
    AudioOutput::shared().setPaused(!active);
}

Subscription AudioSession::addRouteChangeListener(std::function<void(int reason)> listener) {
    return routeChanges_.observe([listener = std::move(listener)](const int& reason) { listener(reason); });
}

Subscription AudioSession::observeOutputLoss(std::function<void()> handler) {
    return outputLosses_.observe([handler = std::move(handler)](const int&) { handler(); });
}

void AudioSession::outputDeviceRemoved() {
    // Players are told first; swapping these two lines would let route listeners find them still
    // playing.
    outputLosses_.set(outputLosses_.get() + 1);
    routeChanges_.set(kRouteChangeReasonOldDeviceUnavailable);
}

}  // namespace platform
