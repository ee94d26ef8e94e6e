/*
 * Keeps play records in a local property-list file or sends them to the account's server,
 * depending on whether someone is signed in. A request carries its context in its user info:
 * "protocol" names the operation and, for an add or a sync, "records" holds the full local
 * records, so the two answer handlers at the end can tell what was sent without a list of pending
 * requests. A change to the file reads the whole array, edits it and writes it back. Callers must
 * come through sharedInstance, which sets the file path and the account observers first.
 */
#include "app/player/LocalPlayRecordManager.h"

#include <algorithm>
#include <filesystem>

#include "app/player/PlaybackKeys.h"
#include "app/services/AccountTools.h"
#include "app/services/ServiceKeys.h"
#include "app/services/Video.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Text.h"

namespace tavo {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

// These values go out in a request's user info and are compared again in both answer handlers. A
// new operation needs a branch in each, or its answer is dropped silently.
constexpr const char* kAddProtocol = "add";
constexpr const char* kSyncProtocol = "sync";
constexpr const char* kGetProtocol = "get";
constexpr const char* kDeleteProtocol = "delete";
// The user-info entry that carries the records a request sent.
constexpr const char* kRecordsKey = "records";

// A match on the video id is enough; otherwise two episodes match through their series, so episode
// 4 of series "12" finds the stored episode 3.
bool sameVideo(const Value& stored, const Dictionary& record) {
    if (stored["flvid"] == record.get("flvid")) return true;
    const Value& series = stored["opera_id"];
    // A missing or zero series id means no series. Without this test, unrelated videos that all
    // carry "0" would replace one another.
    return !series.isNil() && platform::integerValueOfText(series.stringValue()) != 0 &&
           series == record.get("opera_id");
}

// What a property list holds of a server's text: a bounded prefix without the control
// characters it cannot write (a tab or a line end stays).
Value storedText(const MaybeText& text) {
    // The nil value makes dictOfVideo leave the key out of the record.
    if (!text) return Value();
    // The cut comes before the filter, so a text can end up shorter than the limit: 512 units with
    // two control characters among them leave 510.
    std::string kept = platform::utf16Prefix(*text, LocalPlayRecordManager::kMaxRecordTextUnits);
    // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 character would be
    // negative there, compare below 0x20 and be erased.
    std::erase_if(kept,
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r'; });
    return Value(std::move(kept));
}

}  // namespace

std::shared_ptr<LocalPlayRecordManager> LocalPlayRecordManager::sharedInstance() {
    auto manager = platform::sharedInstance<LocalPlayRecordManager>();
    // The set-up waits for the first access because sharedFromThis needs an object a shared
    // pointer already owns, which a constructor does not have. The flag keeps later calls from
    // adding the observers twice.
    if (!manager->started_) manager->observeAccount();
    return manager;
}

void LocalPlayRecordManager::observeAccount() {
    started_ = true;
    filePath_ = pathOfLocalPlayRecordFile();
    // The manager owns the subscriptions, so handlers that held a strong pointer would keep it
    // alive in a cycle.
    std::weak_ptr<LocalPlayRecordManager> weakSelf = sharedFromThis<LocalPlayRecordManager>();
    auto& center = platform::NotificationCenter::defaultCenter();
    accountWatches_.push_back(center.addObserver(this, playback::kLoginSuccessNotification, nullptr,
                                                 [weakSelf](const platform::Notification&) {
                                                     if (auto self = weakSelf.lock()) self->loginSuccess();
                                                 }));
    accountWatches_.push_back(center.addObserver(this, std::string(keys::kLoginOutNotification), nullptr,
                                                 [weakSelf](const platform::Notification&) {
                                                     if (auto self = weakSelf.lock()) self->loginOut();
                                                 }));
}

std::string LocalPlayRecordManager::pathOfLocalPlayRecordFile() {
    return (platform::paths::library() / playback::kPlayRecordFileName).string();
}

Dictionary LocalPlayRecordManager::dictOfVideo(const Video& video, std::int64_t playTime) {
    Dictionary record;
    auto put = [&](const char* key, Value value) {
        // A property list has no null, so a value that is missing must be left out rather than
        // stored.
        if (!value.isNil()) record.set(key, std::move(value));
    };
    put("flvid", storedText(video.flvid()));
    put("play_time", Value(playTime));
    put("title", storedText(video.title()));
    put("opera_id", storedText(video.opera_id()));
    put("vtype", storedText(video.vtype()));
    put("mimg", storedText(video.mimg()));
    put("totaltime", storedText(video.duration()));
    put("referer", Value("client"));
    return record;
}

// This form has lost the title, picture and duration, so it cannot go back into the file. That is
// why the requests also carry the full records in their user info.
Array LocalPlayRecordManager::serverRecords(const Array& records) {
    Array sent;
    for (const Value& record : records) {
        sent.emplace_back(Dictionary{
            {"flvid", record["flvid"]}, {"play_time", record["play_time"]}, {"opera_id", record["opera_id"]}});
    }
    return sent;
}

void LocalPlayRecordManager::addPlayRecordWith(const std::vector<std::shared_ptr<Video>>& videos,
                                               const std::vector<std::int64_t>& playTimes) {
    Array records;
    // Pairing stops at the shorter list and passes over null videos: three videos with two times
    // give at most two records.
    for (std::size_t i = 0; i < videos.size() && i < playTimes.size(); ++i)
        if (videos[i]) records.emplace_back(dictOfVideo(*videos[i], playTimes[i]));
    if (records.empty()) return;
    if (!AccountTools::isLogin()) {
        addLocalPlayRecordWith(records);
        return;
    }
    // The full records ride along so that either answer handler can put them in the local file
    // when the server does not take them.
    protocolTools()->addRecordVideosWith(Value(serverRecords(records)),
                                         Dictionary{{"protocol", kAddProtocol}, {kRecordsKey, Value(records)}});
}

// A missing, unreadable or non-array file reads as an empty history, and the next write then
// replaces it.
Array LocalPlayRecordManager::getLocalPlayRecords() const {
    if (!std::filesystem::exists(filePath_)) return {};
    auto stored = platform::PropertyList::readFile(filePath_);
    if (!stored.ok() || !stored.value().isArray()) return {};
    Array records;
    // Entries of another kind are dropped here, so callers can look up keys in each record without
    // checking its type.
    for (const Value& record : stored.value().array())
        if (record.isDictionary()) records.push_back(record);
    return records;
}

bool LocalPlayRecordManager::writeLocalRecords(const Array& records) const {
    // A folder that cannot be made makes the write below fail, which is reported.
    (void)platform::FileSystem::createDirectory(std::filesystem::path(filePath_).parent_path());
    auto written = platform::PropertyList::writeFile(filePath_, Value(records), platform::PropertyList::Format::Xml);
    if (!written.ok()) platform::logWarning("playback", "the play history file could not be written");
    return written.ok();
}

// Records are taken in order and each goes to the front, so the last one given ends up newest.
// With A, B stored, adding a new B and then C gives C, B, A.
void LocalPlayRecordManager::addLocalPlayRecordWith(const Array& newRecords) {
    Array records = getLocalPlayRecords();
    for (const Value& added : newRecords) {
        const Dictionary& record = added.dictionary();
        auto same = std::find_if(records.begin(), records.end(),
                                 [&](const Value& stored) { return sameVideo(stored, record); });
        // The older record goes before the new one is inserted; the other way round, the iterator
        // would no longer be valid for the erase.
        if (same != records.end()) records.erase(same);
        records.insert(records.begin(), added);
    }
    // Trimming waits until everything is in and cuts from the old end: 29 stored and 3 unknown
    // videos make 32, and the last two go.
    if (records.size() > kMaxLocalRecords) records.resize(kMaxLocalRecords);
    writeLocalRecords(records);
}

void LocalPlayRecordManager::deleteLocalPlayRecordsWith(const std::vector<std::string>& flvids) {
    Array records = getLocalPlayRecords();
    for (const std::string& flvid : flvids) {
        // An id without a record, or one given twice, simply finds nothing.
        auto found = std::find_if(records.begin(), records.end(),
                                  [&](const Value& stored) { return stored["flvid"].stringValue() == flvid; });
        if (found != records.end()) records.erase(found);
    }
    writeLocalRecords(records);
}

void LocalPlayRecordManager::getPlayRecordsWithStart(int start, int number, const Dictionary& userInfo) {
    // The caller's entries come back to the delegate with the answer, except that a "protocol"
    // entry of its own is overwritten for the dispatch.
    Dictionary info = userInfo;
    info.set("protocol", kGetProtocol);
    protocolTools()->getRecordVideosWithWithStart(start, number, info);
}

void LocalPlayRecordManager::deletePlayRecordsWith(const std::vector<std::string>& flvids, const Dictionary& userInfo) {
    if (!AccountTools::isLogin()) {
        deleteLocalPlayRecordsWith(flvids);
        // Signed out, the delegate is called before this method returns, so a caller must be ready
        // for that.
        if (auto listener = delegate_.lock()) listener->deletePlayRecordsComplete(true, userInfo);
        return;
    }
    Array ids;
    Array data;
    for (const std::string& flvid : flvids) {
        ids.emplace_back(flvid);
        // The server gets one dictionary per id, while the plain ids travel in the user info's
        // "data" for the listener.
        data.emplace_back(Dictionary{{"flvid", flvid}});
    }
    Dictionary info = userInfo;
    info.set("protocol", kDeleteProtocol);
    info.set("data", Value(ids));
    protocolTools()->deleteRecordVideosWithFlvids(Value(data), info);
}

void LocalPlayRecordManager::syncPlayRecords() {
    // One sync at a time: a second one would send the same records again, and the first
    // answer would end `syncing` while the second is still out, so the history page would
    // stop saying it is syncing too early.
    if (syncing_ || !AccountTools::isLogin()) return;
    const Array records = getLocalPlayRecords();
    if (records.empty()) return;
    Array flvids;
    for (const Value& record : records) flvids.push_back(record["flvid"]);
    // Set before the request goes out, so that an answer delivered during the call would still be
    // the last to change it.
    syncing_ = true;
    protocolTools()->addRecordVideosWith(
        Value(serverRecords(records)),
        Dictionary{{"protocol", kSyncProtocol}, {"flvids", Value(flvids)}, {kRecordsKey, Value(records)}});
}

void LocalPlayRecordManager::syncAnswered(bool accepted, const Dictionary& userInfo) {
    // Cleared before either notification, so an observer that asks syncing() already hears that
    // the upload is over.
    syncing_ = false;
    if (!accepted) {
        platform::NotificationCenter::defaultCenter().post(playback::kPlayRecordSyncFailNotification);
        return;
    }
    // Only the records that went up leave the file: one played again meanwhile is newer
    // than what the server has, and waits for the next sync.
    const Array& sent = userInfo.get(kRecordsKey).array();
    Array kept;
    // Whole records are compared, the position included: one sent with "play_time" 40 and since
    // replayed to 90 no longer matches and stays.
    for (const Value& record : getLocalPlayRecords())
        if (std::find(sent.begin(), sent.end(), record) == sent.end()) kept.push_back(record);
    // The file is written before the notification, so an observer that reads the records again
    // finds the uploaded ones gone.
    writeLocalRecords(kept);
    platform::NotificationCenter::defaultCenter().post(playback::kPlayRecordSyncSuccessNotification);
}

void LocalPlayRecordManager::loginSuccess() { syncPlayRecords(); }

void LocalPlayRecordManager::loginOut() {
    // Cleared here rather than left to an answer: a cancelled upload that brought none would keep
    // the flag set and block every later sync.
    syncing_ = false;
    protocolTools()->cancelAllProtocolRequest();
    std::error_code ignored;
    // With the error code, a failed removal is ignored instead of throwing out of the notification
    // handler.
    std::filesystem::remove(filePath_, ignored);
}

void LocalPlayRecordManager::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    const std::string protocol = userInfo.get("protocol").stringValue();
    // Only an answer that says success counts as taken; anything else keeps the records.
    const bool accepted = NetworkTools::isSuccessAnswer(Value(result));
    if (protocol == kAddProtocol) {
        // A refused record joins the local file and goes up with a later sync.
        if (!accepted) addLocalPlayRecordWith(userInfo.get(kRecordsKey).array());
    } else if (protocol == kSyncProtocol) {
        syncAnswered(accepted, userInfo);
    } else if (protocol == kGetProtocol) {
        // The answer is passed on as it came, without looking at `accepted`; true here means that
        // an answer arrived, and the listener has to read the result itself.
        if (auto listener = delegate_.lock()) listener->getPlayRecordsComplete(true, Value(result), userInfo);
    } else if (protocol == kDeleteProtocol) {
        // A code that is absent reads as 0: the server that answered with its "num" took it.
        const bool deleted = result.get(keys::kError)[keys::kCode].intValue() == 0;
        if (auto listener = delegate_.lock()) listener->deletePlayRecordsComplete(deleted, userInfo);
    }
}

// The request failed, so nothing counts as taken: added records go to the local file, a sync
// leaves the file as it is, and the delegate hears false for a page or a deletion.
void LocalPlayRecordManager::protocolErrorWithResult(const Value& result, const Dictionary& userInfo) {
    const std::string protocol = userInfo.get("protocol").stringValue();
    if (protocol == kAddProtocol) {
        addLocalPlayRecordWith(userInfo.get(kRecordsKey).array());
    } else if (protocol == kSyncProtocol) {
        syncAnswered(false, userInfo);
    } else if (protocol == kGetProtocol) {
        if (auto listener = delegate_.lock()) listener->getPlayRecordsComplete(false, result, userInfo);
    } else if (protocol == kDeleteProtocol) {
        if (auto listener = delegate_.lock()) listener->deletePlayRecordsComplete(false, userInfo);
    }
}

}  // namespace tavo
