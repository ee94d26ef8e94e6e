/*
 * Ties three app-wide notifications to the caller's handlers and keeps the subscriptions as
 * members. The two app-state handlers take no argument and are wrapped to fit; the camera failure
 * handler receives the notification itself.
 */
#include "app/recording/camera/CameraAppEvents.h"

#include "platform/media/CaptureSession.h"
#include "platform/ui/Application.h"

namespace tavo {

namespace {

// The handler is called without a check, and an empty std::function throws when called, so both
// app-state handlers must be given.
platform::NotificationCenter::Block ignoringTheNotification(std::function<void()> handler) {
    return [handler = std::move(handler)](const platform::Notification&) { handler(); };
}

}  // namespace

CameraAppEvents::CameraAppEvents(const void* observer, Handlers handlers) {
    auto& center = platform::NotificationCenter::defaultCenter();
    becomeActive_ = center.addObserver(observer, platform::kApplicationDidBecomeActiveNotification, nullptr,
                                       ignoringTheNotification(std::move(handlers.becomeActive)));
    resignActive_ = center.addObserver(observer, platform::kApplicationWillResignActiveNotification, nullptr,
                                       ignoringTheNotification(std::move(handlers.resignActive)));
    cameraFailure_ = center.addObserver(observer, platform::kCaptureSessionRuntimeErrorNotification, nullptr,
                                        std::move(handlers.cameraFailed));
}

}  // namespace tavo
