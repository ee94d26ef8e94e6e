#pragma once
// The data side of one topic's detail table: sends every request of the topic detail
// screen (the topic's details when only its id and kind are known, the header's
// participants or points, the videos of each sort tab page by page, votes, agreements and
// the review-state check of the user's own topic videos), turns the answers into records,
// and tells the bound table what to redraw. It learns which tab is shown only by asking
// the table. Answers of a tab that is no longer shown are dropped. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/records/VQTopicItem.h"
#include "app/records/VQTopicPoint.h"
#include "app/records/VQTopicUser.h"
#include "app/services/ApiClientOwner.h"
#include "app/topics/TopicDetailInfoTable.h"
#include "app/topics/VQTopicTypeSectionInfo.h"

namespace tavo {

class VQStatusView;

class VQTopicDetailInfoDataManager : public ApiClientOwner {
    TAVO_OBJECT(VQTopicDetailInfoDataManager, ApiClientOwner)
public:
    // Topic video types and sort types, as the table reports them.
    static constexpr int kCollectTopic = 10001;
    static constexpr int kDiscussionTopic = 10002;
    static constexpr int kSortNew = 10001;
    static constexpr int kSortHot = 10004;
    // States of the video list.
    static constexpr unsigned kStatusLoading = 10001;
    static constexpr unsigned kStatusEmpty = 10003;
    static constexpr unsigned kStatusFailed = 10004;
    static constexpr unsigned kStatusShown = 10005;
    // Review-state batches and header lists.
    static constexpr std::size_t kStatusBatchSize = 10;
    static constexpr int kActorCount = 15;
    static constexpr int kPointCount = 50;

    VQTopicDetailInfoDataManager() = default;

    // The request object, made with the manager as its delegate when there is none.
    void initProtocols();
    void bindTopicDetailInfoTableView(std::weak_ptr<TopicDetailInfoTable> table) {
        detailInfoTableView_ = std::move(table);
    }
    // Before the table goes away: no answer reaches it afterwards.
    void clearDelegates();
    void cancelAndClearDelegates();
    // When the user switches tabs; answers already under way are dropped by their tab.
    void cancelAllOperations();

    bool hasLocalVideos();
    void setHasNoDataToShowFlag(bool noData);
    bool hasNoDataToShow() const { return topicDataRequestStatus_ != kStatusShown; }
    bool isAvailableWithTopicItem() const;
    void checkLocalVideosStatusFromOnline();
    // The shown tab's state, made on first use; null for a type or sort with no tab.
    std::shared_ptr<VQTopicTypeSectionInfo> currentSectionInfo();
    static std::shared_ptr<VQTopicTypeSectionInfo> defaultTopicTypeSectionInfo();

    void getTopicDetailWithItem();
    void getTopicVideosWithNextPage();
    void getTopicVideosWithFirstPage();
    void getTopicVideosWithRequest();
    void agreeTopicPointWithPointidOfTopicID(const MaybeText& pointId, const MaybeText& topicId,
                                             const MaybeText& users);
    void voteTopicVideoWithVoteid(const MaybeText& voteId);
    void getTopicHeaderData();

    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;

    void parseTopicVideosWithResult(const platform::Value& result, const platform::Dictionary& userInfo, bool success);
    void parseTopicPointsWithResult(const platform::Value& result, const platform::Dictionary& userInfo, bool success);
    void parseTopicActorsWithResult(const platform::Value& result, const platform::Dictionary& userInfo, bool success);
    void parseTopicDetailWithResult(const platform::Value& result, const platform::Dictionary& userInfo, bool success);
    void parseTopicVideoStatusWithResult(const platform::Value& result, const platform::Dictionary& userInfo,
                                         bool success);
    void parseProtocolResultWithDictionary(const platform::Dictionary& result);
    static MaybeText stringWithObject(const platform::Value& value) { return tavo::stringWithObject(value); }

    // What the table reports, 0 without a table.
    int currentTopicVideoType() const;
    int currentTopicVideoSortType() const;
    std::shared_ptr<VQStatusView> fullScreenStatusView() const;
    // Forwarded to the table, when one is bound.
    void initHeaderView();
    void viewWillAppear();
    void refreshData();
    void refreshLocalData();
    void controlPlay();
    void cancelTableViewRefreshLoading();
    void refreshHeaderData();
    void removeFooterView();
    void setUserListOrPointViewShowWithText(const std::string& text);

    const std::shared_ptr<VQTopicItem>& topicItem() const { return topicItem_; }
    void setTopicItem(std::shared_ptr<VQTopicItem> item) { topicItem_ = std::move(item); }
    const std::vector<std::shared_ptr<VQTopicPoint>>& pointArray() const { return pointArray_; }
    const std::vector<std::shared_ptr<VQTopicUser>>& userlistArray() const { return userlistArray_; }
    unsigned topicDataRequestStatus() const { return topicDataRequestStatus_; }
    std::size_t startIndexOfVideos() const { return startIndexOfVideos_; }

private:
    void sendHeaderRequest(bool collect);
    void answerHeaderList(bool collect, const platform::Value& result, bool success);
    std::shared_ptr<TopicDetailInfoTable> table() const { return detailInfoTableView_.lock(); }
    // Toasts the "nonetwork" text when there is no network.
    static bool networkOrToast();
    static platform::Dictionary userInfoWithTab(int sortType);

    std::shared_ptr<VQTopicItem> topicItem_;  // the screen's record, completed in place by the details
    std::shared_ptr<VQTopicTypeSectionInfo> latestCollectSectionInfo_;
    std::shared_ptr<VQTopicTypeSectionInfo> latestDiscussSectionInfo_;
    std::shared_ptr<VQTopicTypeSectionInfo> mostCommentCollectSectionInfo_;
    std::vector<std::shared_ptr<VQTopicPoint>> pointArray_;
    std::vector<std::shared_ptr<VQTopicUser>> userlistArray_;
    unsigned topicDataRequestStatus_ = kStatusLoading;
    std::size_t startIndexOfVideos_ = 0;                       // where the next review-state batch begins
    std::weak_ptr<TopicDetailInfoTable> detailInfoTableView_;  // not owned
};

}  // namespace tavo
