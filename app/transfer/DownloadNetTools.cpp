/*
 * Runs one download at a time in two steps: a play-information request, then the transfer of the
 * file picked from its answer. startDonwloadRequest stops both steps and sends the first;
 * protocolFinishWithResult takes the answer, lets videoWithDictionary pick a file and passes it to
 * startFileTransfer. The row travels in the request's userInfo, not in a member, so an answer
 * stays tied to the row it was asked for. downloadRequest_ marks the second step: set before the
 * transfer starts, emptied on finish, failure or cancel. Outcomes go to the delegate if it is
 * still alive.
 */
#include "app/transfer/DownloadNetTools.h"

#include <algorithm>
#include <filesystem>

#include "app/records/DownloadItem.h"
#include "app/services/ServiceHosts.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Text.h"
#include "platform/net/ResumeRecord.h"

namespace tavo {

using platform::Dictionary;
using platform::Value;

namespace {

constexpr const char* kQualitySettingKey = "videoQuality";
constexpr const char* kVideoKey = "video";
constexpr int kRetriesOnTimeOut = 3;
constexpr std::int64_t kLeastSizeTolerance = 64 * 1024;
constexpr double kSizeToleranceFraction = 0.1;

// Each order holds the same four tags, so the setting changes the preference but excludes none: a
// video that has only "qqvga" is still found under kSuperOrder.
const std::vector<std::string> kSuperOrder{"wvga", "vga", "qvga", "qqvga"};
const std::vector<std::string> kHighOrder{"vga", "wvga", "qvga", "qqvga"};
const std::vector<std::string> kNormalOrder{"qvga", "qqvga", "vga", "wvga"};

// A text as it is, a number as its decimal text, anything else absent.
std::optional<std::string> textOf(const Value& value) {
    if (value.isText()) return value.text();
    if (value.isNumber()) return value.stringValue();
    return std::nullopt;
}

bool isWebAddress(const std::string& url) {
    const std::string lower = platform::lowercased(url);
    return platform::hasPrefix(lower, "http://") || platform::hasPrefix(lower, "https://");
}

// The free bytes of the documents' disk, as the free-space texts count them; asked by the
// transfer on the network thread.
std::function<std::optional<std::uint64_t>()> documentsFreeSpace() {
    // The device and folder are captured by value, so the call on the network thread touches no
    // member of the main-thread object.
    return [device = platform::Device::current(), folder = platform::paths::documents()] {
        const auto space = device->diskSpace(folder);
        return space ? std::optional<std::uint64_t>(space->freeBytes) : std::nullopt;
    };
}

// The error code is ignored: a partial file that does not exist is already the wanted result.
void discardPartialFile(const std::string& partial) {
    std::error_code ec;
    // The record goes first: bytes without one are never continued.
    platform::logIfFailed("downloads", "cannot discard the resume record", platform::ResumeRecord::discard(partial));
    std::filesystem::remove(partial, ec);
}

}  // namespace

std::shared_ptr<DownloadNetTools> DownloadNetTools::sharedInstance() {
    return platform::sharedInstance<DownloadNetTools>();
}

double DownloadNetTools::transferTimeOut() {
    return static_cast<double>(platform::Config::shared().integer("timeouts.download", 10));
}

std::int64_t DownloadNetTools::sizeTolerance(double announced) {
    // The fraction rules from 655360 bytes up, the floor below it: 10000000 announced allows
    // 1000000 either way, while 300000 would give 30000 and so gets 65536.
    return std::max(kLeastSizeTolerance, static_cast<std::int64_t>(announced * kSizeToleranceFraction));
}

std::vector<std::string> DownloadNetTools::qualityOrder(const Value& setting, double recordedSize,
                                                        const std::string& recordedDefinition) {
    if (setting.isNil()) return kSuperOrder;
    // A recorded size other than 0 means the row chose a file before. With "high" stored, a new
    // row gets kHighOrder, but a row recorded as "wvga" gets kSuperOrder and so looks first for
    // the file it began.
    const std::string chosen = recordedSize != 0 ? recordedDefinition : setting.stringValue();
    if (chosen == "super" || chosen == "wvga") return kSuperOrder;
    if (chosen == "high" || chosen == "vga") return kHighOrder;
    return kNormalOrder;
}

void DownloadNetTools::startDonwloadRequest(const std::shared_ptr<platform::StoreObject>& row) {
    TAVO_ASSERT_MAIN_THREAD();
    cancelRequest();
    // cancelRequest stops only the file transfer, so the play-information request of an earlier
    // row has to be cancelled separately.
    protocolTools()->cancelProtocolRequest(kPlayInfoProtocol);
    // A null row becomes an empty id and ends in downloadFailed like an unusable one.
    const std::string flvid = row ? row->text("flvid") : "";
    // An id that names no file of ours could never be written: no need to ask for it.
    if (flvid.empty() || !DownloadItem::fileNameForId(flvid)) {
        sendFailed();
        return;
    }
    Dictionary userInfo = userInfoNamed(kPlayInfoProtocol);
    userInfo.set(kVideoKey, Value(row));
    // The id is one path segment, whatever it holds.
    const std::string url = ServiceHosts::playInfo() + "/mobile/" + Tools::urlEncode(flvid) + "/?src=3gapi";
    protocolTools()->requestWithUrl(url, userInfo, false);
}

void DownloadNetTools::cancelRequest() {
    if (!downloadRequest_) return;
    // The member is emptied first, so isExecuting is already false here, and the callbacks are
    // cleared before the cancel, so the delegate hears nothing of it.
    auto request = std::move(downloadRequest_);
    request->clearCallbacks();
    request->cancel();
}

void DownloadNetTools::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    // Answers are told apart by the protocol name in userInfo; those of other protocols are
    // ignored.
    if (userInfo.get(keys::kProtocol).stringValue() != kPlayInfoProtocol) return;
    cancelRequest();
    auto row = userInfo.get(kVideoKey).objectAs<platform::StoreObject>();
    if (!row) return;
    auto file = videoWithDictionary(result.get("info"), *row);
    if (!file) {
        sendFailed();
        return;
    }
    // Both values are read before the delegate hears of the new file: if it writes the new size
    // and quality into the row, the comparison below still sees the old ones.
    const double recordedSize = row->real("size");
    const std::string recordedDefinition = row->text("definition");
    if (auto target = delegate()) target->downloadFileSize(file->size, file->duration, file->definition);
    // A resumed row that now gets another quality: its partial file is of the other file.
    if (recordedSize != 0 && recordedDefinition != file->definition)
        if (auto partial = DownloadItem::partialPathForId(row->text("flvid"))) discardPartialFile(*partial);
    startFileTransfer(*file, *row);
}

void DownloadNetTools::protocolErrorWithResult(const Value&, const Dictionary& userInfo) {
    if (userInfo.get(keys::kProtocol).stringValue() != kPlayInfoProtocol) return;
    sendFailed();
}

std::optional<DownloadNetTools::ChosenFile> DownloadNetTools::videoWithDictionary(const Value& info,
                                                                                  const platform::StoreObject& row) {
    const Value& files = info["rfiles"];
    if (!files.isArray()) return std::nullopt;
    const auto order =
        qualityOrder(StorageTools::valueForKey(kQualitySettingKey), row.real("size"), row.text("definition"));
    // The tag loop is the outer one, so quality outranks position in the answer: with kHighOrder,
    // a "vga" file listed after a "qvga" one is still taken.
    for (const std::string& tag : order) {
        for (const Value& candidate : files.array()) {
            // An entry whose type is neither text nor number yields no value, which equals no tag,
            // so it is skipped.
            if (!candidate.isDictionary() || textOf(candidate["type"]) != tag) continue;
            auto url = textOf(candidate["url"]);
            if (!url) continue;
            // Only a web address is fetched; any other is no file of this quality.
            if (!isWebAddress(*url)) continue;
            return ChosenFile{*url, candidate["filesize"].doubleValue(), textOf(candidate["totaltime"]).value_or(""),
                              tag};
        }
    }
    return std::nullopt;
}

void DownloadNetTools::startFileTransfer(const ChosenFile& file, const platform::StoreObject& row) {
    const std::string flvid = row.text("flvid");
    auto finished = DownloadItem::finishedPathForId(flvid);
    auto partial = DownloadItem::partialPathForId(flvid);
    if (!finished || !partial) {
        sendFailed();
        return;
    }
    auto request = platform::DownloadRequest::withUrl(file.url);
    request->setFolder(platform::paths::documents());
    request->setDestinationPath(*finished);
    request->setTemporaryPath(*partial);
    request->setTimeOutSeconds(transferTimeOut());
    request->setNumberOfTimesToRetryOnTimeout(kRetriesOnTimeOut);
    request->setRefusesWebPages(true);
    // Without a positive announced size there is nothing to compare with, and no expected length
    // is set.
    if (file.size > 0) request->setExpectedLength(static_cast<std::int64_t>(file.size), sizeTolerance(file.size));
    // A file longer than the queue could tell stops before the disk is full, not at it.
    request->setRoomToLeave(static_cast<std::uint64_t>(Tools::kLeastFreeForDownload), documentsFreeSpace());
    // This object owns the request and the request owns the blocks; a strong pointer in them would
    // be a cycle that keeps both alive.
    std::weak_ptr<DownloadNetTools> weak = weakFromThis<DownloadNetTools>();
    request->setProgressBlock([weak](double fraction) {
        if (auto self = weak.lock()) self->setProgress(fraction);
    });
    request->setCompletionBlock([weak](const std::shared_ptr<platform::HttpRequest>&) {
        if (auto self = weak.lock()) self->requestFinished();
    });
    request->setFailedBlock([weak](const std::shared_ptr<platform::HttpRequest>& failed) {
        if (auto self = weak.lock()) self->requestFailed(*failed);
    });
    // Stored before the start, so cancelRequest and isExecuting can reach the request from its
    // first callback on.
    downloadRequest_ = request;
    request->startAsynchronous();
}

void DownloadNetTools::setProgress(double fraction) {
    if (!ishave_) cancelRequest();
    if (auto target = delegate()) target->downloadProgress(static_cast<float>(fraction));
}

void DownloadNetTools::requestFinished() {
    // Released before the delegate is told, so a delegate that starts the next row from
    // downloadFinish finds no transfer left to cancel.
    downloadRequest_.reset();
    if (auto target = delegate()) target->downloadFinish();
}

// Sorts the failure three ways: a cancellation is silent, an unusable answer is logged and
// reported as refused, and everything else, a missing error included, becomes downloadFailed.
void DownloadNetTools::requestFailed(const platform::HttpRequest& request) {
    downloadRequest_.reset();
    const auto& error = request.error();
    if (error && error->description() == platform::kRequestCancelledText) return;
    if (error && error->kind == platform::HttpErrorKind::UnusableAnswer) {
        platform::logError("downloads", error->reason());
        if (auto target = delegate()) target->downloadRefused();
        return;
    }
    sendFailed();
}

void DownloadNetTools::sendFailed() {
    if (auto target = delegate()) target->downloadFailed();
}

void DownloadNetTools::networkChange() {
    TAVO_ASSERT_MAIN_THREAD();
    // reachability_ doubles as the mark that the notifier was started, so a second call adds no
    // second observer.
    if (reachability_) return;
    // The observer is in place before the notifier starts, so a change posted right at the start
    // is not missed.
    reachabilityObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::kReachabilityChangedNotification, nullptr,
        [this](const platform::Notification& notification) { reachabilityChanged(notification); });
    reachability_ = platform::Reachability::reachabilityForInternetConnection();
    reachability_->startNotifier();
}

void DownloadNetTools::reachabilityChanged(const platform::Notification& notification) {
    auto sender = std::dynamic_pointer_cast<platform::Reachability>(notification.object);
    // The status is read from the sender, so a notification whose object is not a Reachability is
    // dropped.
    if (!sender) return;
    const auto status = static_cast<unsigned>(sender->currentReachabilityStatus());
    if (auto target = delegate()) target->networkChange(status);
}

}  // namespace tavo
