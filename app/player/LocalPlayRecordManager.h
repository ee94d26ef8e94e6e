#pragma once
// The user's play history. Signed out, the records live in "playRecord.plist" in the
// Library folder: a property-list array of dictionaries, newest first, at most 30, one per
// video (and one per series, a newer episode replacing the older). Signed in, every record
// goes to the site's server; one the server did not take is kept locally instead. The
// local records are uploaded at launch and at each sign-in, and deleted only once the
// server has said it took them; the file goes at sign-out. One instance; main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/player/LocalPlayRecordManagerDelegate.h"
#include "app/services/ApiClientOwner.h"
#include "platform/foundation/Subscription.h"

namespace tavo {

class Video;

class LocalPlayRecordManager : public ApiClientOwner {
    TAVO_OBJECT(LocalPlayRecordManager, ApiClientOwner)
public:
    static constexpr std::size_t kMaxLocalRecords = 30;
    // A record keeps at most this much of each text (UTF-16 units), and no control
    // character: the file is written whole at every video's end, and a server's 10 MB
    // title would make each of those writes 37 MB, a control character every one fail.
    static constexpr std::size_t kMaxRecordTextUnits = 512;

    static std::shared_ptr<LocalPlayRecordManager> sharedInstance();
    static std::shared_ptr<LocalPlayRecordManager> sharedManager() { return sharedInstance(); }

    std::shared_ptr<LocalPlayRecordManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LocalPlayRecordManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::string& filePath() const { return filePath_; }
    // True while the local records are being uploaded.
    bool syncing() const { return syncing_; }

    // These videos were played up to these positions (whole seconds), pairwise.
    void addPlayRecordWith(const std::vector<std::shared_ptr<Video>>& videos,
                           const std::vector<std::int64_t>& playTimes);
    // The records of the local file, newest first; empty without a readable file.
    platform::Array getLocalPlayRecords() const;
    // A page of the server's records, answered through the delegate.
    void getPlayRecordsWithStart(int start, int number, const platform::Dictionary& userInfo);
    void deletePlayRecordsWith(const std::vector<std::string>& flvids, const platform::Dictionary& userInfo);
    // Uploads the local records, unless nobody is signed in, there are none, or an upload
    // is already under way.
    void syncPlayRecords();

    // The local record of a video, its texts bounded.
    static platform::Dictionary dictOfVideo(const Video& video, std::int64_t playTime);
    void addLocalPlayRecordWith(const platform::Array& records);
    void deleteLocalPlayRecordsWith(const std::vector<std::string>& flvids);
    static std::string pathOfLocalPlayRecordFile();
    void loginSuccess();
    void loginOut();

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

private:
    void observeAccount();
    bool writeLocalRecords(const platform::Array& records) const;
    void syncAnswered(bool accepted, const platform::Dictionary& userInfo);
    // The server's form of records: {"flvid", "play_time", "opera_id"} each.
    static platform::Array serverRecords(const platform::Array& records);

    std::weak_ptr<LocalPlayRecordManagerDelegate> delegate_;  // not owned: the history page
    std::string filePath_;
    bool syncing_ = false;
    bool started_ = false;
    std::vector<platform::Subscription> accountWatches_;  // "LoginSuccess", "LoginOut"
};

}  // namespace tavo
