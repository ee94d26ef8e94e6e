#pragma once
// What the site keeps per account: favourites, the cloud play history (newest first) and
// the subscribed interest tags (in the order subscribed), in the data folder's state ("state/user-lists.json"). Shared by worker threads.

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace server {

class UserLists {
public:
    struct PlayRecord {
        std::string flvid;
        std::string playTime;
        std::string operaId;
    };

    explicit UserLists(std::filesystem::path file);

    void addCollections(const std::string& account, const std::vector<std::string>& flvids);
    void deleteCollections(const std::string& account, const std::vector<std::string>& flvids);
    std::vector<std::string> collections(const std::string& account) const;

    // A newer record of the same video, or of the same series, replaces the older one.
    void addPlayRecords(const std::string& account, const std::vector<PlayRecord>& records);
    void deletePlayRecords(const std::string& account, const std::vector<std::string>& flvids);
    std::vector<PlayRecord> playRecords(const std::string& account) const;

    // Subscribing twice keeps one entry; unsubscribing a tag not held changes nothing.
    void subscribeTag(const std::string& account, const std::string& tagId);
    void unsubscribeTag(const std::string& account, const std::string& tagId);
    std::vector<std::string> subscribedTags(const std::string& account) const;

private:
    void save() const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;    // worker threads
    platform::Dictionary lists_;  // account → {"collections", "records", "tags"}
};

}  // namespace server
