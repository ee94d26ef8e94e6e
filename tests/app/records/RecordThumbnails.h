#pragma once
// A record made from a recording has its thumbnail made on a worker; the main thread hears
// `kThumbnailStoredNotification` when that is over, at a moment the machine's load decides.
// The unpublished list reloads its rows when it hears it (a swiped row closes, each cell is
// filled again), so a test that makes records waits for their thumbnails before it opens a
// list, looks at a row or swipes one.

#include <set>
#include <string>

#include "app/records/VQUploadVideo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/RealTimeWait.h"

namespace tavo::testing {

class RecordThumbnails {
public:
    RecordThumbnails() = default;
    RecordThumbnails(const RecordThumbnails&) = delete;  // the watch calls back into this one
    RecordThumbnails& operator=(const RecordThumbnails&) = delete;

    // Runs the main loop until the thumbnail work of the recording `name` is over, heard
    // since this watch began; false only when the fail-safe ended the wait.
    bool waitFor(const std::string& name) {
        return platform::RunLoop::main().runUntil([&] { return over_.count(name) > 0; }, kRealTimeFailSafe);
    }

private:
    std::set<std::string> over_;
    platform::Subscription watch_ = platform::NotificationCenter::defaultCenter().addObserver(
        this, VQUploadVideo::kThumbnailStoredNotification, nullptr,
        [this](const platform::Notification& note) { over_.insert(note.userInfo.get("image_url").stringValue()); });
};

}  // namespace tavo::testing
