#pragma once
// The play-count beacon. Every play is reported to the statistics server as a GET of a
// tiny image address that names the video, its channel, its page, its play token and the
// device. A beacon that cannot be delivered is queued in "vv.db" (table "offlinevv") and
// sent again from the next activation on, newest first (by row id), one at a time: each
// delivery deletes its row and sends the next older one; a failure stops the round and
// leaves the rest for the next activation.
//
// Invariants: at most one queued beacon is in flight, so a second activation during a
// round sends nothing twice; a delivered row whose delete failed is remembered and never
// sent again in this process (its delete is retried first at the next round); a beacon
// the database could not take is kept in memory and written before the next round, so
// none is lost while the process lives. One instance for the process; main thread.

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "app/services/ApiClientOwner.h"

namespace tavo {

class DatabaseOperation;

class VVTools : public ApiClientOwner {
    TAVO_OBJECT(VVTools, ApiClientOwner)
public:
    static std::shared_ptr<VVTools> sharedInstance();

    // A fresh play; an absent field is given as the empty text.
    void reportVV(const std::string& flvid, const std::string& cid, const std::string& textid,
                  const std::string& token);
    // A beacon dated `date` (seconds since 1970 as text; empty for a fresh play, which is
    // queued when it fails).
    void reportVV(const std::string& flvid, const std::string& cid, const std::string& textid, const std::string& date,
                  const std::string& token);
    // Starts a round over the queue, unless one is running or there is no network.
    void reportOfflineVV();

    static std::string getVVUrlWithVid(const std::string& flvid, const std::string& cid, const std::string& textid,
                                       const std::string& token);
    static std::string getVVClientInfo();

    // Deletes the queued beacons of this video with this date; false when the database
    // refused.
    bool removeVVWithFlvid(const std::string& flvid, const std::string& date);
    // Queues a beacon, dated now.
    void addVVWithCid(const std::string& cid, const std::string& textid, const std::string& flvid,
                      const std::string& token);

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    const std::shared_ptr<DatabaseOperation>& db();

private:
    void send(const platform::Dictionary& userInfo);
    // Writes the beacons the database refused so far, oldest first; stops at a refusal.
    void writeUnqueued();
    bool removeVVWithRowId(std::int64_t rowId);

    std::shared_ptr<DatabaseOperation> db_;  // owned; made on first use; main thread
    bool roundRunning_ = false;              // a queued beacon is in flight; main thread
    std::set<std::int64_t> delivered_;       // rows sent whose delete failed; main thread
    std::deque<platform::Array> unqueued_;   // rows the database refused; main thread
};

}  // namespace tavo
