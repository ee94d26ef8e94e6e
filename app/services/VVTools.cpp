/*
 * Builds the play beacon's address, sends it through the inherited protocol client and settles its
 * outcome from the userInfo dictionary that travels with the request. That dictionary tells three
 * kinds apart: a row id marks a queued beacon, a date alone marks one sent by hand, and neither
 * marks a fresh play. The two protocol callbacks branch on this. A successful queued delivery
 * leads back into reportOfflineVV, so a round is a chain of callbacks, not a loop, with
 * roundRunning_ guarding its start.
 */
#include "app/services/VVTools.h"

#include <cstdio>

#include "app/services/ServiceKeys.h"
#include "app/services/DatabaseOperation.h"
#include "app/services/ServiceHosts.h"
#include "app/services/Tools.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Singleton.h"

namespace tavo {
using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

// Values are bound by position, so the Array built in addVVWithCid must keep this column order,
// which differs from that method's parameter order.
constexpr std::string_view kInsertRow =
    "INSERT INTO offlinevv (flvid, cid, textid, date, token) VALUES (?, ?, ?, ?, ?)";
// SQLite guarantees a result column's name only when AS gives it, and reportOfflineVV looks the id
// up by name.
constexpr std::string_view kSelectRows =
    "SELECT rowid AS rowid, flvid, cid, textid, date, token FROM offlinevv ORDER BY rowid DESC";
constexpr std::string_view kDeleteRow = "DELETE FROM offlinevv WHERE rowid = ?";
constexpr std::string_view kDeleteVideoRows = "DELETE FROM offlinevv WHERE flvid = ? AND date = ?";

std::string text(const Dictionary& fields, std::string_view key) { return fields.get(key).stringValue(); }

// "%f" writes six decimals, so 1700000000.25 becomes "1700000000.250000". The fraction helps to
// tell apart plays of one video, which removeVVWithFlvid matches by date.
std::string secondsSince1970Text() {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", platform::Date::now().timeIntervalSince1970);
    return buffer;
}

// What a beacon's request carries back with its outcome; "date" is empty for a fresh play.
Dictionary beaconInfo(const std::string& flvid, const std::string& cid, const std::string& textid,
                      const std::string& date, const std::string& token) {
    Dictionary userInfo;
    userInfo.set(keys::kProtocol, Value(keys::kReportVV));
    userInfo.set(keys::kDate, date);
    userInfo.set(keys::kFlvid, flvid);
    userInfo.set(keys::kCid, cid);
    userInfo.set(keys::kTextid, textid);
    userInfo.set(keys::kToken, token);
    return userInfo;
}

}  // namespace

std::shared_ptr<VVTools> VVTools::sharedInstance() { return platform::sharedInstance<VVTools>(); }

const std::shared_ptr<DatabaseOperation>& VVTools::db() {
    if (!db_) db_ = DatabaseOperation::initWithDbName(keys::kVVDatabase);
    return db_;
}

// Yields "client_info:model=...&client_info:os=..." with the prefix repeated for each pair. A
// missing identifier still sends its pair, with an empty value.
std::string VVTools::getVVClientInfo() {
    const std::pair<const char*, std::string> fields[] = {
        {"model", Tools::getDeviceModel()},
        {"os", Tools::getDeviceOS()},
        {"screen", Tools::getScreenSize()},
        {"from", Tools::getFrom()},
        {"version", Tools::getAppVersion()},
        {"uniqid", Tools::idfa().value_or("")},
        {"product", Tools::getProduct()},
        {"mac", Tools::macaddress().value_or("")},
        {"net_type", Tools::getNetType()},
        {"os_info", Tools::getOSInfo()},
        {"op", Tools::getOP()},
    };
    std::string info;
    for (const auto& [name, value] : fields)
        info += (info.empty() ? "client_info:" : "&client_info:") + std::string(name) + "=" + Tools::urlEncode(value);
    return info;
}

// The ids and the token come from answers and records: they are escaped like the page
// address, so no value can add a pair to the query.
std::string VVTools::getVVUrlWithVid(const std::string& flvid, const std::string& cid, const std::string& textid,
                                     const std::string& token) {
    // Spreads page addresses by id: 1000 % 88 is 32, plus 11 gives "/u43". A non-negative id lands
    // between 11 and 98.
    const std::int64_t page = platform::integerValueOfText(flvid) % 88 + 11;
    const std::string pageUrl = ServiceHosts::web() + "/u" + std::to_string(page) + "/v_" + textid + ".html";
    return platform::Config::shared().text("hosts.beacon") + "/stat.gif?statid=" + std::string(keys::kStatId) +
           "&site_ind_user=&all_ind_user=&isunion=&unionid=&siteid=&alexa=&cp=&channelid=&cid=" +
           Tools::urlEncode(cid) + "&pid=&r=&l=" + Tools::urlEncode(pageUrl) + "&t=" + Tools::urlEncode(token) +
           "&vid=" + Tools::urlEncode(flvid) + "&" + getVVClientInfo();
}

void VVTools::reportVV(const std::string& flvid, const std::string& cid, const std::string& textid,
                       const std::string& token) {
    reportVV(flvid, cid, textid, "", token);
}

void VVTools::reportVV(const std::string& flvid, const std::string& cid, const std::string& textid,
                       const std::string& date, const std::string& token) {
    // The date stays in userInfo for the callbacks; the address carries no pair for it.
    send(beaconInfo(flvid, cid, textid, date, token));
}

bool VVTools::removeVVWithFlvid(const std::string& flvid, const std::string& date) {
    return db()->UpdataTable(kDeleteVideoRows, Array{flvid, date}).ok();
}

void VVTools::send(const Dictionary& userInfo) {
    // The address is built at each sending, so a queued beacon reports the device and network as
    // they are now, not as they were at the play.
    protocolTools()->requestWithUrl(getVVUrlWithVid(text(userInfo, keys::kFlvid), text(userInfo, keys::kCid),
                                                    text(userInfo, keys::kTextid), text(userInfo, keys::kToken)),
                                    userInfo, false);
}

void VVTools::addVVWithCid(const std::string& cid, const std::string& textid, const std::string& flvid,
                           const std::string& token) {
    // Joining at the back before writing keeps a new beacon from overtaking older refused ones, so
    // rows are inserted in queue order.
    unqueued_.push_back(Array{flvid, cid, textid, secondsSince1970Text(), token});
    writeUnqueued();
}

void VVTools::writeUnqueued() {
    while (!unqueued_.empty() && db()->InsertTable(kInsertRow, unqueued_.front())) unqueued_.pop_front();
}

bool VVTools::removeVVWithRowId(std::int64_t rowId) {
    if (!db()->UpdataTable(kDeleteRow, Array{rowId})) return false;
    // The id must be forgotten once its row is gone: SQLite can give a freed rowid to a later row,
    // which would then be skipped as delivered.
    delivered_.erase(rowId);
    return true;
}

void VVTools::reportOfflineVV() {
    if (roundRunning_ || !Tools::isNetworkAvailable()) return;
    // Done before the query so that beacons held in memory can take part in this round.
    writeUnqueued();
    // Walks a copy because removeVVWithRowId erases from delivered_ during the loop.
    for (std::int64_t rowId : std::set<std::int64_t>(delivered_)) removeVVWithRowId(rowId);
    const auto rows = db()->querryTable(kSelectRows);
    if (!rows) return;
    for (const Dictionary& row : *rows) {
        const std::int64_t rowId = row.get(keys::kRowId).integerValue();
        if (delivered_.contains(rowId)) continue;
        // Raised only once there is a row to send, so an empty queue leaves the next round free to
        // start. With rows 7, 5 and 3 and 7 in delivered_, this sends 5, and its success leads to
        // 3.
        roundRunning_ = true;
        Dictionary userInfo = beaconInfo(text(row, keys::kFlvid), text(row, keys::kCid), text(row, keys::kTextid),
                                         text(row, keys::kDate), text(row, keys::kToken));
        userInfo.set(keys::kRowId, rowId);
        send(userInfo);
        return;
    }
}

void VVTools::protocolFinishWithResult(const Dictionary&, const Dictionary& userInfo) {
    if (userInfo.get(keys::kProtocol) != Value(keys::kReportVV)) return;
    const Value& rowId = userInfo.get(keys::kRowId);
    if (rowId.isNil()) {
        // A fresh play is delivered and done; a dated one sent by hand takes its rows along.
        if (const std::string date = text(userInfo, keys::kDate);
            !date.empty() && removeVVWithFlvid(text(userInfo, keys::kFlvid), date))
            reportOfflineVV();
        return;
    }
    // Lowered before anything else, since reportOfflineVV below returns at once while it is set.
    roundRunning_ = false;
    if (!removeVVWithRowId(rowId.integerValue())) {
        // Sending on would pick the same row again: the round ends here.
        delivered_.insert(rowId.integerValue());
        return;
    }
    // Queries afresh, so a play queued during the delivery is picked up too, ahead of older rows.
    reportOfflineVV();
}

void VVTools::protocolErrorWithResult(const Value&, const Dictionary& userInfo) {
    if (userInfo.get(keys::kProtocol) != Value(keys::kReportVV)) return;
    if (!userInfo.get(keys::kRowId).isNil()) {
        roundRunning_ = false;  // it stays queued for the next activation
        return;
    }
    if (!text(userInfo, keys::kDate).empty()) return;  // dated: already queued
    // Only a fresh play gets here; its row is dated at this failure, not at the play's start.
    addVVWithCid(text(userInfo, keys::kCid), text(userInfo, keys::kTextid), text(userInfo, keys::kFlvid),
                 text(userInfo, keys::kToken));
}

}  // namespace tavo
