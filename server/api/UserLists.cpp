/*
 * Keeps three lists per account in one in-memory dictionary and mirrors it to a JSON file. The
 * constructor reads the file once; after that the getters answer from memory, and a change
 * rewrites the whole file through save(). The list methods hold mutex_ for their full length, so a
 * change and its write are one step to other threads. The getters build copies under the lock,
 * which callers may keep after it is released.
 */
#include "server/api/UserLists.h"

#include <algorithm>

#include "server/support/JsonFile.h"

namespace server {

using platform::Array;
using platform::Dictionary;
using platform::Value;

UserLists::UserLists(std::filesystem::path file) : file_(std::move(file)) {
    // A file that gives no value, or one that is not a dictionary, leaves lists_ empty, and the
    // accounts start without lists.
    if (auto stored = json_file::read(file_); stored && stored->isDictionary()) lists_ = stored->dictionary();
}

void UserLists::addCollections(const std::string& account, const std::vector<std::string>& flvids) {
    std::lock_guard lock(mutex_);
    Array& list = lists_[account].mutableDictionary()["collections"].mutableArray();
    // Erasing before inserting moves a repeated favourite to the front instead of listing it
    // twice. The last id of a batch ends up first: adding {"a", "b"} to ["b", "c"] gives ["b",
    // "a", "c"].
    for (const std::string& flvid : flvids) {
        std::erase_if(list, [&](const Value& item) { return item.text() == flvid; });
        list.insert(list.begin(), Value(flvid));
    }
    save();
}

void UserLists::deleteCollections(const std::string& account, const std::vector<std::string>& flvids) {
    std::lock_guard lock(mutex_);
    Array& list = lists_[account].mutableDictionary()["collections"].mutableArray();
    std::erase_if(
        list, [&](const Value& item) { return std::find(flvids.begin(), flvids.end(), item.text()) != flvids.end(); });
    save();
}

std::vector<std::string> UserLists::collections(const std::string& account) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> found;
    for (const Value& item : lists_.get(account)["collections"].array()) found.push_back(item.text());
    return found;
}

void UserLists::addPlayRecords(const std::string& account, const std::vector<PlayRecord>& records) {
    std::lock_guard lock(mutex_);
    Array& list = lists_[account].mutableDictionary()["records"].mutableArray();
    for (const PlayRecord& record : records) {
        std::erase_if(list, [&](const Value& item) {
            // An id of "" or "0" stands for no series. Without this test, records outside a series
            // would count as one series and push each other out.
            bool sameSeries =
                record.operaId != "" && record.operaId != "0" && item["opera_id"].text() == record.operaId;
            return item["flvid"].text() == record.flvid || sameSeries;
        });
        list.insert(
            list.begin(),
            Value(Dictionary{{"flvid", record.flvid}, {"play_time", record.playTime}, {"opera_id", record.operaId}}));
    }
    save();
}

void UserLists::deletePlayRecords(const std::string& account, const std::vector<std::string>& flvids) {
    std::lock_guard lock(mutex_);
    Array& list = lists_[account].mutableDictionary()["records"].mutableArray();
    std::erase_if(list, [&](const Value& item) {
        return std::find(flvids.begin(), flvids.end(), item["flvid"].text()) != flvids.end();
    });
    save();
}

std::vector<UserLists::PlayRecord> UserLists::playRecords(const std::string& account) const {
    std::lock_guard lock(mutex_);
    std::vector<PlayRecord> found;
    for (const Value& item : lists_.get(account)["records"].array()) {
        found.push_back(PlayRecord{item["flvid"].text(), item["play_time"].text(), item["opera_id"].text()});
    }
    return found;
}

void UserLists::subscribeTag(const std::string& account, const std::string& tagId) {
    std::lock_guard lock(mutex_);
    Array& list = lists_[account].mutableDictionary()["tags"].mutableArray();
    // A new tag goes to the end, which keeps the order of subscribing, and the file is written
    // just when the list grew.
    if (std::none_of(list.begin(), list.end(), [&](const Value& item) { return item.text() == tagId; })) {
        list.emplace_back(tagId);
        save();
    }
}

void UserLists::unsubscribeTag(const std::string& account, const std::string& tagId) {
    std::lock_guard lock(mutex_);
    Array& list = lists_[account].mutableDictionary()["tags"].mutableArray();
    if (std::erase_if(list, [&](const Value& item) { return item.text() == tagId; }) > 0) save();
}

std::vector<std::string> UserLists::subscribedTags(const std::string& account) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> found;
    for (const Value& item : lists_.get(account)["tags"].array()) found.push_back(item.text());
    return found;
}

// Takes no lock of its own: the callers already hold mutex_, and a std::mutex must not be locked
// twice by one thread.
void UserLists::save() const { json_file::write(file_, Value(lists_)); }

}  // namespace server
