/*
 * Fetches a topic's details, videos, participants or points, and the states of the user's own
 * videos, and turns the answers into state the bound table shows. Each request carries its
 * protocol name in its user info; the success and failure callbacks read that name back and pass
 * the answer to the matching parse method. That method updates topicItem_, a list or the section
 * of the current tab, then has the table redraw through the small forwarding methods at the end.
 * Without a bound table those forwarders do nothing.
 */
#include "app/topics/VQTopicDetailInfoDataManager.h"

#include <algorithm>

#include "app/kit/ShellKeys.h"
#include "app/kit/VQStatusView.h"
#include "app/records/VQTopicVideo.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/topics/TopicsTexts.h"
#include "platform/foundation/Bundle.h"
#include "platform/services/Analytics.h"

namespace tavo {

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

// These names travel out in the user info and choose the parse method on the way back. Answers
// named add_vote or agree_point match no branch and only end the refresh indicators.
constexpr const char* kVideosProtocol = "getTopicVideos";
constexpr const char* kPointsProtocol = "get_topic_points";
constexpr const char* kActorsProtocol = "get_topic_actors";
constexpr const char* kDetailProtocol = "get_topic_detail";
constexpr const char* kStatusProtocol = "get_topic_videos_status";
constexpr const char* kVoteProtocol = "add_vote";
constexpr const char* kAgreeProtocol = "agree_point";
constexpr const char* kTabKey = "tableViewTabType";
constexpr int kTimedOut = 5;  // "NetworkResultType" of a time-out
constexpr int kUncached = ProtocolTools::kReadNetwork;

// Upload states whose videos the site does not know yet: not asked about.
bool isStillOnTheDevice(std::int64_t status) {
    // The offset from kLocalStatusBase decides: base + 3 counts as still on the device, base + 6
    // does not, and a status below the base gives a negative offset and is asked about too.
    const std::int64_t local = status - VQTopicVideo::kLocalStatusBase;
    return local == 0 || local == 2 || local == 3 || local == 4 || local == 5 || local == 7;
}

std::int64_t networkResultType(const Value& failure) {
    // A failure that is no dictionary gives -1, which never equals kTimedOut, so it is handled as
    // an ordinary network failure.
    return failure.isDictionary() ? failure[keys::kNetworkResultType].integerValue() : -1;
}

void toastNoNetwork() { Tools::showToastInWindow(platform::Bundle::main()->localizedString(keys::kNoNetworkKey), 1.0); }

}  // namespace

void VQTopicDetailInfoDataManager::initProtocols() { protocolTools(); }

void VQTopicDetailInfoDataManager::clearDelegates() {
    // Requests and delegate go before the table is let go. cancelAllOperations, in contrast, keeps
    // the delegate, so later requests are still answered.
    cancelAndClearDelegates();
    detailInfoTableView_.reset();
}

void VQTopicDetailInfoDataManager::cancelAndClearDelegates() {
    protocolTools()->cancelAllProtocolRequest();
    protocolTools()->setDelegate({});
}

void VQTopicDetailInfoDataManager::cancelAllOperations() { protocolTools()->cancelAllProtocolRequest(); }

bool VQTopicDetailInfoDataManager::hasLocalVideos() {
    auto section = currentSectionInfo();
    // The user's own videos count only under the kSortNew tab; under another sort the answer is
    // false even if the section holds some.
    return section && !section->localVideos.empty() && currentTopicVideoSortType() == kSortNew;
}

void VQTopicDetailInfoDataManager::setHasNoDataToShowFlag(bool noData) {
    // True selects the loading state, not the empty one, which is set by a videos answer.
    topicDataRequestStatus_ = noData ? kStatusLoading : kStatusShown;
    refreshLocalData();
}

bool VQTopicDetailInfoDataManager::isAvailableWithTopicItem() const {
    // Either a picture or a title is enough. getTopicDetailWithItem then sends no request, and a
    // videos page is accepted only when this holds.
    return topicItem_ && (topicItem_->img() || topicItem_->title());
}

std::shared_ptr<VQTopicTypeSectionInfo> VQTopicDetailInfoDataManager::currentSectionInfo() {
    // Points at the member itself, so that a section made below is stored where the next call
    // finds it. Each of the two collect sorts keeps a section of its own, with its page and
    // videos, while a discussion uses one whatever the sort. Another type or sort gives null,
    // which callers must check.
    std::shared_ptr<VQTopicTypeSectionInfo>* slot = nullptr;
    switch (currentTopicVideoType()) {
        case kCollectTopic: {
            const int sort = currentTopicVideoSortType();
            if (sort == kSortHot)
                slot = &mostCommentCollectSectionInfo_;
            else if (sort == kSortNew)
                slot = &latestCollectSectionInfo_;
            break;
        }
        case kDiscussionTopic: slot = &latestDiscussSectionInfo_; break;
        default: break;
    }
    if (!slot) return nullptr;
    if (!*slot) *slot = defaultTopicTypeSectionInfo();
    return *slot;
}

std::shared_ptr<VQTopicTypeSectionInfo> VQTopicDetailInfoDataManager::defaultTopicTypeSectionInfo() {
    return platform::make<VQTopicTypeSectionInfo>();
}

// ---- requests

bool VQTopicDetailInfoDataManager::networkOrToast() {
    if (Tools::isNetworkAvailable()) return true;
    toastNoNetwork();
    return false;
}

Dictionary VQTopicDetailInfoDataManager::userInfoWithTab(int sortType) {
    Dictionary userInfo = userInfoNamed(kVideosProtocol);
    userInfo.set(kTabKey, Value(static_cast<std::int64_t>(sortType)));
    return userInfo;
}

void VQTopicDetailInfoDataManager::getTopicDetailWithItem() {
    // The network check comes first, so the user gets the no-network toast even when no request
    // would follow.
    if (!networkOrToast() || !topicItem_ || isAvailableWithTopicItem()) return;
    protocolTools()->getTopicDetailWithTopicId(valueOfText(topicItem_->topic_id()), userInfoNamed(kDetailProtocol),
                                               kUncached);
}

void VQTopicDetailInfoDataManager::getTopicVideosWithFirstPage() {
    if (!networkOrToast()) return;
    auto section = currentSectionInfo();
    if (!section) return;
    section->pageIndex = 1;
    getTopicVideosWithRequest();
}

void VQTopicDetailInfoDataManager::getTopicVideosWithNextPage() {
    if (!networkOrToast()) return;
    auto section = currentSectionInfo();
    if (!section) return;
    // The index moves before the request because the start offset is worked out from it; a failed
    // answer moves it back.
    section->pageIndex += 1;
    getTopicVideosWithRequest();
}

void VQTopicDetailInfoDataManager::getTopicVideosWithRequest() {
    auto section = currentSectionInfo();
    if (!section || !topicItem_) return;
    const int sort = currentTopicVideoSortType();
    // pageNumber is the page size and pageIndex counts from 1: with a size of 20, page 3 starts at
    // 20 * 2 = 40. The cast makes the product 64 bits wide.
    const std::int64_t start = static_cast<std::int64_t>(section->pageNumber) * (section->pageIndex - 1);
    protocolTools()->getTopicVideolistWithStart(
        Value(std::to_string(start)), Value(std::to_string(section->pageNumber)), valueOfText(topicItem_->topic_id()),
        Value(sort == kSortHot ? "hot" : "new"), userInfoWithTab(sort), kUncached);
}

void VQTopicDetailInfoDataManager::voteTopicVideoWithVoteid(const MaybeText& voteId) {
    if (!networkOrToast()) return;
    protocolTools()->voteTopicVideoWithVoteid(valueOfText(voteId), StorageTools::valueForKey(keys::kUserHex),
                                              userInfoNamed(kVoteProtocol), kUncached);
}

void VQTopicDetailInfoDataManager::agreeTopicPointWithPointidOfTopicID(const MaybeText& pointId,
                                                                       const MaybeText& topicId,
                                                                       const MaybeText& users) {
    // The event is logged for each press, before the request and whatever its outcome; unlike the
    // vote above, there is no network check here.
    platform::Analytics::sharedInstance()->event("voteButtonPressed");
    protocolTools()->agreeTopicPointWithPointid(valueOfText(pointId), valueOfText(topicId), valueOfText(users),
                                                userInfoNamed(kAgreeProtocol), kUncached);
}

void VQTopicDetailInfoDataManager::getTopicHeaderData() {
    // The loading text goes up first and stands until the header is refreshed or another text
    // replaces it.
    setUserListOrPointViewShowWithText(topics::kHeaderLoadingText);
    if (!topicItem_) return;
    if (topicItem_->isCollectTopic())
        sendHeaderRequest(true);
    else if (topicItem_->isDiscussionTopic())
        sendHeaderRequest(false);
}

void VQTopicDetailInfoDataManager::sendHeaderRequest(bool collect) {
    const bool loaded = collect ? !userlistArray_.empty() : !pointArray_.empty();
    // A list that holds something is shown again without asking; an empty one, whether never
    // loaded or answered with nothing, is requested each time. topicItem_ must be set, which
    // getTopicHeaderData checks.
    if (loaded) return refreshHeaderData();
    const Value topicId = valueOfText(topicItem_->topic_id());
    if (collect) {
        userlistArray_.clear();
        protocolTools()->getTopicUserListWithStart(0, kActorCount, topicId, userInfoNamed(kActorsProtocol));
    } else {
        pointArray_.clear();
        protocolTools()->getTopicPointListWithStart(0, kPointCount, topicId, userInfoNamed(kPointsProtocol));
    }
}

void VQTopicDetailInfoDataManager::checkLocalVideosStatusFromOnline() {
    auto section = currentSectionInfo();
    if (!section || !topicItem_) return;
    const std::size_t count = section->localVideos.size();
    // The cursor has passed the last row: the round is over and the next one starts at 0. With no
    // local videos this returns before a request is sent.
    if (startIndexOfVideos_ >= count) {
        startIndexOfVideos_ = 0;
        return;
    }
    // With 25 rows and a batch size of 10 the batches cover rows 0-9, 10-19 and 20-24. Rows
    // skipped below still use up places, so a batch can hold fewer ids than its size.
    const std::size_t end = std::min(count, startIndexOfVideos_ + kStatusBatchSize);
    Array ids;
    for (std::size_t i = startIndexOfVideos_; i < end; ++i) {
        const auto& row = section->localVideos[i];
        if (isStillOnTheDevice(row->integer(VQTopicVideo::status))) continue;
        Dictionary id;
        if (MaybeText flvid = tavo::stringWithObject(row->value(VQTopicVideo::flvid))) id.set("flvid", *flvid);
        ids.push_back(Value(std::move(id)));
    }
    // The cursor advances on sending, not on the answer. The request goes out even with no ids,
    // since it is the answer that starts the next batch.
    startIndexOfVideos_ = end;
    protocolTools()->getVideoStatusWithTopicID(valueOfText(topicItem_->topic_id()), Value(std::move(ids)),
                                               userInfoNamed(kStatusProtocol));
}

// ---- answers

void VQTopicDetailInfoDataManager::protocolFinishWithResult(const Dictionary& result, const Dictionary& userInfo) {
    cancelTableViewRefreshLoading();
    const std::string protocol = userInfo.get(keys::kProtocol).stringValue();
    const Value answer(result);
    if (protocol == kVideosProtocol)
        parseTopicVideosWithResult(answer, userInfo, true);
    else if (protocol == kPointsProtocol)
        parseTopicPointsWithResult(answer, userInfo, true);
    else if (protocol == kActorsProtocol)
        parseTopicActorsWithResult(answer, userInfo, true);
    else if (protocol == kDetailProtocol)
        parseTopicDetailWithResult(answer, userInfo, true);
    else if (protocol == kStatusProtocol)
        parseTopicVideoStatusWithResult(answer, userInfo, true);
}

void VQTopicDetailInfoDataManager::protocolErrorWithResult(const Value& result, const Dictionary& userInfo) {
    cancelTableViewRefreshLoading();
    const std::string protocol = userInfo.get(keys::kProtocol).stringValue();
    if (protocol == kVideosProtocol)
        parseTopicVideosWithResult(result, userInfo, false);
    else if (protocol == kPointsProtocol)
        parseTopicPointsWithResult(result, userInfo, false);
    else if (protocol == kActorsProtocol)
        parseTopicActorsWithResult(result, userInfo, false);
    else if (protocol == kDetailProtocol)
        parseTopicDetailWithResult(result, userInfo, false);
    else if (protocol == kStatusProtocol)
        parseTopicVideoStatusWithResult(result, userInfo, false);
}

void VQTopicDetailInfoDataManager::parseTopicDetailWithResult(const Value& result, const Dictionary&, bool success) {
    // A time-out shows the no-content view, another failure the no-network view. This comes before
    // the check for a topic, so the loading view is hidden in either case.
    if (auto status = fullScreenStatusView()) {
        status->setLoadingViewHidden(true);
        if (!success) {
            if (networkResultType(result) == kTimedOut)
                status->setNoContentViewHidden(false);
            else
                status->setNoNetworkViewHidden(false);
        }
    }
    if (!success || !topicItem_) return;
    const Value& data = result["data"];
    // An empty or malformed answer leaves the topic as it was.
    if (!data.isDictionary() || data.dictionary().empty()) return;
    // Normalised like every record field: a number becomes its text, and a null, an array
    // or a dictionary leaves the field absent rather than a value no screen can show.
    auto field = [&](const char* key) { return stringWithObject(data[key]); };
    topicItem_->setImg(field("img"));
    topicItem_->setImg_land(field("img_land"));
    topicItem_->setDescription(field("description"));
    // The introduce field stands in when description is absent or empty.
    if (!topicItem_->Description() || topicItem_->Description()->empty())
        topicItem_->setDescription(field("introduce"));
    topicItem_->setLuckey_url(field("luckey_url"));
    topicItem_->setTitle(field("title"));
    topicItem_->setWeb_url(field("web_url"));
    topicItem_->setCooperate(field("cooperate"));
    // The header is built only now that the topic has its fields; the table is then told to appear
    // and to load its data.
    initHeaderView();
    viewWillAppear();
    refreshData();
}

void VQTopicDetailInfoDataManager::parseTopicActorsWithResult(const Value& result, const Dictionary&, bool success) {
    answerHeaderList(true, result, success);
}

void VQTopicDetailInfoDataManager::parseTopicPointsWithResult(const Value& result, const Dictionary&, bool success) {
    answerHeaderList(false, result, success);
}

// On success the list is replaced, by an empty one if the data cannot be read; on failure the old
// list stays, and the failure text appears only if there is nothing in it.
void VQTopicDetailInfoDataManager::answerHeaderList(bool collect, const Value& result, bool success) {
    bool empty;
    if (collect) {
        if (success) userlistArray_ = VQTopicUser::usersWithArray(result["data"]).value_or(decltype(userlistArray_){});
        empty = userlistArray_.empty();
    } else {
        if (success) pointArray_ = VQTopicPoint::pointsWithArray(result["data"]).value_or(decltype(pointArray_){});
        empty = pointArray_.empty();
    }
    if (success) {
        if (empty)
            setUserListOrPointViewShowWithText(topics::kNoParticipantsText);
        else
            refreshHeaderData();
    } else if (empty) {
        setUserListOrPointViewShowWithText(collect ? topics::kActorsFailedText : topics::kPointsFailedText);
    }
}

void VQTopicDetailInfoDataManager::parseTopicVideosWithResult(const Value& result, const Dictionary& userInfo,
                                                              bool success) {
    // The user switched tabs meanwhile: this answer belongs to a tab no longer shown.
    if (userInfo.get(kTabKey).integerValue() != currentTopicVideoSortType()) return;
    auto section = currentSectionInfo();
    if (!section) return;
    const bool firstPage = section->pageIndex == 1;
    if (success) {
        const Value& data = result["data"];
        const std::size_t count = data.isArray() ? data.array().size() : 0;
        // Only an empty page marks the end: 25 videos at a page size of 20 need a third request,
        // answered with nothing, before the flag is set.
        section->hasNoNextPageData = count == 0;
        if (count > 0 && isAvailableWithTopicItem()) {
            topicDataRequestStatus_ = kStatusShown;
            parseProtocolResultWithDictionary(result.isDictionary() ? result.dictionary() : Dictionary{});
            return;
        }
        topicDataRequestStatus_ = kStatusEmpty;
        if (firstPage) {
            // The user's own videos may still fill the tab, so the footer stays while there are
            // some.
            if (!hasLocalVideos()) removeFooterView();
            refreshLocalData();
        } else {
            // Earlier pages are still on screen, so the state returns to shown and a toast reports
            // that there is no more.
            topicDataRequestStatus_ = kStatusShown;
            Tools::showToastInWindow(shell::kNoMoreData, 2.5);
            removeFooterView();
        }
        return;
    }
    topicDataRequestStatus_ = kStatusFailed;
    if (firstPage) {
        if (networkResultType(result) == kTimedOut) {
            Tools::showToastInWindow(shell::kLoadFailedRetry, 2.5);
            // A time-out over a list that already has videos leaves it in place after the toast;
            // otherwise the table is redrawn in the failed state.
            if (!section->videos.empty()) return cancelTableViewRefreshLoading();
        }
        refreshLocalData();
        return;
    }
    // The failed page is asked for again by the next pull-up, not skipped.
    section->pageIndex -= 1;
    toastNoNetwork();
    cancelTableViewRefreshLoading();
}

void VQTopicDetailInfoDataManager::parseProtocolResultWithDictionary(const Dictionary& result) {
    auto section = currentSectionInfo();
    if (!section) return;
    // Page 1 replaces the list, later pages add to its end. Clearing only now keeps the old videos
    // available while a refresh is under way.
    if (section->pageIndex == 1) section->videos.clear();
    auto videos = Video::videosWithDictionary(result.get("data")).value_or(std::vector<std::shared_ptr<Video>>{});
    section->videos.insert(section->videos.end(), videos.begin(), videos.end());
    refreshLocalData();
    // Comes after the redraw, so that the player is refreshed against the new rows.
    controlPlay();
}

void VQTopicDetailInfoDataManager::parseTopicVideoStatusWithResult(const Value& result, const Dictionary&,
                                                                   bool success) {
    if (!success) return;  // the chain ends; the next refresh continues at the cursor
    auto section = currentSectionInfo();
    if (!section) return;
    auto store = VQTopicVideoManager::sharedInstance();
    std::vector<VQTopicVideoManager::Row> finished;
    const Value& data = result["data"];
    if (data.isArray()) {
        for (const Value& entry : data.array()) {
            MaybeText flvid = stringWithObject(entry["flvid"]);
            if (!flvid) continue;
            const std::int64_t status = entry["status"].integerValue();
            for (const auto& row : section->localVideos) {
                MaybeText rowId = stringWithObject(row->value(VQTopicVideo::flvid));
                // The walk goes on after a match: several rows may carry the same id, and each is
                // handled.
                if (!rowId || *rowId != *flvid) continue;
                // A video in one of these two states leaves both the section and the store;
                // another state is just written to the row.
                if (status == VQTopicVideo::kReviewFailed || status == VQTopicVideo::kApproved) {
                    // An answer may name a video twice; its row is still collected once.
                    if (std::find(finished.begin(), finished.end(), row) == finished.end()) finished.push_back(row);
                } else {
                    row->setValue(VQTopicVideo::status, Value(status));
                }
            }
        }
    }
    // Taken out only after the walk, so no row is skipped; the cursor moves back by the
    // rows removed before it, so the next batch starts at the first video not yet asked.
    auto& local = section->localVideos;
    // With the cursor at 10, removing rows 2 and 7 brings it to 8: the second sits at index 6 once
    // the first is gone.
    for (const auto& row : finished) {
        auto at = std::find(local.begin(), local.end(), row);
        if (at == local.end()) continue;
        if (static_cast<std::size_t>(at - local.begin()) < startIndexOfVideos_) --startIndexOfVideos_;
        local.erase(at);
        store->removeTopicVideo(row);
    }
    store->saveTopicVideo(nullptr);
    refreshLocalData();
    // Sends the next batch, so batches run one after another until the cursor passes the end and
    // goes back to 0.
    checkLocalVideosStatusFromOnline();
}

// ---- the table

int VQTopicDetailInfoDataManager::currentTopicVideoType() const {
    // With no table bound, the type here and the sort below read as 0, and the status view as
    // null.
    auto bound = table();
    return bound ? bound->topicVideoType() : 0;
}

int VQTopicDetailInfoDataManager::currentTopicVideoSortType() const {
    auto bound = table();
    return bound ? bound->videoTableViewTabType() : 0;
}

std::shared_ptr<VQStatusView> VQTopicDetailInfoDataManager::fullScreenStatusView() const {
    auto bound = table();
    return bound ? bound->statusVFullScreen() : nullptr;
}

void VQTopicDetailInfoDataManager::initHeaderView() {
    if (auto bound = table()) bound->initHeaderView();
}
void VQTopicDetailInfoDataManager::viewWillAppear() {
    if (auto bound = table()) bound->viewWillAppear();
}
void VQTopicDetailInfoDataManager::refreshData() {
    if (auto bound = table()) bound->refreshData();
}
void VQTopicDetailInfoDataManager::refreshLocalData() {
    if (auto bound = table()) bound->refreshLocalData();
}
void VQTopicDetailInfoDataManager::controlPlay() {
    if (auto bound = table()) bound->refreshPlayer();
}
void VQTopicDetailInfoDataManager::cancelTableViewRefreshLoading() {
    if (auto bound = table()) bound->cancelTableViewRefreshLoading();
}
void VQTopicDetailInfoDataManager::refreshHeaderData() {
    if (auto bound = table()) bound->refreshHeaderData();
}
void VQTopicDetailInfoDataManager::removeFooterView() {
    if (auto bound = table()) bound->removeFooterViewWhenFinishedLoading();
}
void VQTopicDetailInfoDataManager::setUserListOrPointViewShowWithText(const std::string& text) {
    if (auto bound = table()) bound->setTableViewHeaderOfUserListOrPointViewShowWithText(text);
}

}  // namespace tavo
